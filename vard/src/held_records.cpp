#include "held_records.hpp"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "util/channels.hpp"
#include "util/safe_output.hpp"

namespace vard {

namespace {

using Records = std::shared_ptr<std::string>;

// The calls of a stream that appends what it is given to the held records. Its cookie is a
// Records of its own, which the stream owns until it is closed.
ssize_t append(void* cookie, const char* bytes, std::size_t size) {
    try {
        static_cast<Records*>(cookie)->get()->append(bytes, size);
        return static_cast<ssize_t>(size);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return 0;
    }
}

int release(void* cookie) {
    const std::unique_ptr<Records> owned(static_cast<Records*>(cookie));
    return 0;
}

int error_code() { return errno != 0 ? errno : EIO; }

}  // namespace

int HeldRecords::hold(int channel) {
    util::close_channel(channel);
    records_.reset();
    try {
        auto cookie = std::make_unique<Records>(std::make_shared<std::string>());
        const Records records = *cookie;
        errno = 0;
        util::OwnedStream stream(::fopencookie(cookie.get(), "w", {nullptr, append, nullptr, release}));
        if (!stream) return error_code();
        // The stream owns its cookie now: closing it releases the cookie.
        static_cast<void>(cookie.release());
        if (const int status = util::open_channel_on_stream(channel, std::move(stream)); status != 0) return status;
        records_ = records;
        return 0;
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

int HeldRecords::mark(int channel, std::size_t& size) {
    if (!records_) return EBADF;
    if (const int status = util::flush_channel(channel); status != 0) return status;
    size = records_->size();
    return 0;
}

int HeldRecords::drop_after(int channel, std::size_t size) {
    if (!records_) return EBADF;
    if (const int status = util::flush_channel(channel); status != 0) return status;
    if (size < records_->size()) records_->resize(size);
    return 0;
}

int HeldRecords::take(int channel, std::string& records) {
    if (!records_) return EBADF;
    if (const int status = util::flush_channel(channel); status != 0) return status;
    util::close_channel(channel);
    records = std::move(*records_);
    records_.reset();
    return 0;
}

}  // namespace vard
