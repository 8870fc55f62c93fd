#include "held_records.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "util/channels.hpp"

namespace vard {

namespace {

int error_code() { return errno != 0 ? errno : EIO; }

// Where the scratch file is made: the temporary folder, or the current one when the system
// names none that exists.
std::string scratch_pattern() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return ((error ? std::filesystem::path() : folder) / "vard-records-XXXXXX").string();
}

}  // namespace

int HeldRecords::hold(int channel) {
    scratch_.reset();
    std::string name = scratch_pattern();
    errno = 0;
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) return error_code();
    scratch_ = std::make_unique<FileDescriptor>(descriptor);
    // Appended, every record goes to the end of what is held, also after a drop.
    const int status = util::open_channel(channel, name, util::OpenMode::append);
    ::unlink(name.c_str());
    if (status != 0) scratch_.reset();
    return status;
}

int HeldRecords::mark(int channel, std::size_t& size) {
    if (!scratch_) return EBADF;
    if (const int status = util::flush_channel(channel); status != 0) return status;
    struct stat held {};
    errno = 0;
    if (::fstat(scratch_->get(), &held) != 0) return error_code();
    size = static_cast<std::size_t>(held.st_size);
    return 0;
}

int HeldRecords::drop_after(int channel, std::size_t size) {
    if (!scratch_) return EBADF;
    if (const int status = util::flush_channel(channel); status != 0) return status;
    errno = 0;
    if (::ftruncate(scratch_->get(), static_cast<off_t>(size)) != 0) return error_code();
    return 0;
}

int HeldRecords::take(int channel, std::string& records) {
    std::size_t size = 0;
    if (const int status = mark(channel, size); status != 0) return status;
    util::close_channel(channel);
    const std::unique_ptr<FileDescriptor> scratch = std::move(scratch_);
    records.assign(size, '\0');
    for (std::size_t done = 0; done < size;) {
        errno = 0;
        const ssize_t got = ::pread(scratch->get(), records.data() + done, size - done, static_cast<off_t>(done));
        if (got <= 0) return got == 0 ? EIO : error_code();
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

}  // namespace vard
