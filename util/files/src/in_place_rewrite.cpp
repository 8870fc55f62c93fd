#include "in_place_rewrite.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "util/file_descriptor.hpp"

namespace util::detail {

namespace {

int error_code() { return errno != 0 ? errno : EIO; }

int lock_exclusively(int descriptor) {
    for (;;) {
        errno = 0;
        if (::flock(descriptor, LOCK_EX) == 0) return 0;
        if (errno != EINTR) return error_code();
    }
}

int write_at_start(int descriptor, std::string_view contents) {
    for (std::size_t done = 0; done < contents.size();) {
        errno = 0;
        const ssize_t written =
            ::pwrite(descriptor, contents.data() + done, contents.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return error_code();
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// A file-size limit (ulimit -f) cuts a write that reaches beyond it, even inside the file's
// old length, where no room has to be reserved: contents longer than the limit are refused
// before anything is written.
int beyond_file_size_limit(std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return size > limit.rlim_cur ? EFBIG : 0;
}

}  // namespace

int rewrite_in_place(const std::string& target, std::string_view contents) {
    errno = 0;
    const FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return error_code();
    if (const int code = lock_exclusively(file.get()); code != 0) return code;
    // Nothing old is overwritten before the room for all of the new contents is there.
    if (const int code = beyond_file_size_limit(contents.size()); code != 0) return code;
    if (!contents.empty()) {
        if (const int code = ::posix_fallocate(file.get(), 0, static_cast<off_t>(contents.size())); code != 0) {
            return code;
        }
    }
    if (const int code = write_at_start(file.get(), contents); code != 0) return code;
    errno = 0;
    if (::ftruncate(file.get(), static_cast<off_t>(contents.size())) != 0 || ::fsync(file.get()) != 0) {
        return error_code();
    }
    // Closing the file releases the lock.
    return 0;
}

int read_contents(int descriptor, std::string& contents) {
    contents.clear();
    char buffer[65536];
    for (off_t offset = 0;;) {
        errno = 0;
        const ssize_t got = ::pread(descriptor, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return error_code();
        if (got == 0) return 0;
        contents.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

}  // namespace util::detail
