#include "held_records.hpp"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "util/channels.hpp"

namespace vard {

namespace {

int error_code() { return errno != 0 ? errno : EIO; }

}  // namespace

int HeldRecords::hold(int channel) {
    memory_.reset();
    errno = 0;
    const int descriptor = ::memfd_create("vard-output-records", MFD_CLOEXEC);
    if (descriptor < 0) return error_code();
    memory_ = std::make_unique<util::FileDescriptor>(descriptor);
    // The channel writes through the descriptor itself, which needs no /proc. Appended, every
    // record goes to the end of what is held, also after a drop.
    const int status = util::open_channel_on_descriptor(channel, descriptor);
    if (status != 0) memory_.reset();
    return status;
}

int HeldRecords::mark(int channel, std::size_t& size) {
    if (!memory_) return EBADF;
    if (const int status = util::flush_channel(channel); status != 0) return status;
    struct stat held {};
    errno = 0;
    if (::fstat(memory_->get(), &held) != 0) return error_code();
    size = static_cast<std::size_t>(held.st_size);
    return 0;
}

int HeldRecords::drop_after(int channel, std::size_t size) {
    if (!memory_) return EBADF;
    if (const int status = util::flush_channel(channel); status != 0) return status;
    errno = 0;
    if (::ftruncate(memory_->get(), static_cast<off_t>(size)) != 0) return error_code();
    return 0;
}

int HeldRecords::take(int channel, std::string& records) {
    std::size_t size = 0;
    if (const int status = mark(channel, size); status != 0) return status;
    util::close_channel(channel);
    const std::unique_ptr<util::FileDescriptor> memory = std::move(memory_);
    records.assign(size, '\0');
    for (std::size_t done = 0; done < size;) {
        errno = 0;
        const ssize_t got = ::pread(memory->get(), records.data() + done, size - done, static_cast<off_t>(done));
        if (got <= 0) return got == 0 ? EIO : error_code();
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

}  // namespace vard
