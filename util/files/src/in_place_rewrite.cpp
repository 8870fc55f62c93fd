#include "in_place_rewrite.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "util/file_descriptor.hpp"

namespace util::detail {

namespace {

int error_code() { return errno != 0 ? errno : EIO; }

// How long a rewrite waits for another process's lock or lease before it says that it waits.
constexpr auto quiet_wait = std::chrono::seconds(1);
constexpr auto poll_interval = std::chrono::milliseconds(20);

// Tries `attempt` without waiting (it answers EWOULDBLOCK while another process holds the file)
// for about a second; a wait that lasts longer is told once on standard error, "the file
// "NAME" is WHAT: waiting until it is released", naming the file so that a run that seems to
// hang says why, and then `attempt` is made to wait. 0 or an errno-style code.
template <typename Attempt>
int wait_telling(const std::string& target, const char* what, Attempt attempt) {
    const auto told_after = std::chrono::steady_clock::now() + quiet_wait;
    bool wait = false;
    for (;;) {
        errno = 0;
        if (attempt(wait) == 0) return 0;
        if (errno == EINTR) continue;
        if (wait || errno != EWOULDBLOCK) return error_code();
        if (std::chrono::steady_clock::now() < told_after) {
            std::this_thread::sleep_for(poll_interval);
            continue;
        }
        std::fprintf(stderr, "the file \"%s\" is %s: waiting until it is released\n", target.c_str(), what);
        wait = true;
    }
}

// Opens the file for writing. A process that holds a lease on it (a file server keeping a
// client's cached copy) has been asked to give it back by the check before the run; the open
// waits until it has, or until the system's lease-break time runs out.
int open_for_rewrite(const std::string& target, int& descriptor) {
    constexpr int flags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    return wait_telling(target, "held by another program under a lease", [&](bool wait) {
        descriptor = ::open(target.c_str(), wait ? flags : flags | O_NONBLOCK);
        if (descriptor < 0) return -1;
        // Opened without waiting, the file is then written as any other.
        if (wait || ::fcntl(descriptor, F_SETFL, 0) == 0) return 0;
        const int code = errno;
        ::close(descriptor);
        descriptor = -1;
        errno = code;
        return -1;
    });
}

// Takes the file's lock, waiting while another process holds it.
int lock_exclusively(int descriptor, const std::string& target) {
    return wait_telling(target, "locked by another process",
                        [&](bool wait) { return ::flock(descriptor, wait ? LOCK_EX : LOCK_EX | LOCK_NB); });
}

int write_at(int descriptor, std::string_view bytes, off_t offset) {
    for (std::size_t done = 0; done < bytes.size();) {
        errno = 0;
        const ssize_t written =
            ::pwrite(descriptor, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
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

// Where the file system cannot reserve room (ext2, NFSv3, many FUSE file systems), the room
// beyond the old end is taken by writing the new contents' tail there first, and synced, so
// that a server that only finds out at write-back says so now. If the disk refuses it, the
// file is cut back to its old length: the old contents stay as they were.
int reserve_by_writing(int descriptor, std::string_view contents) {
    struct stat status {};
    errno = 0;
    if (::fstat(descriptor, &status) != 0) return error_code();
    const auto old_size = static_cast<std::size_t>(status.st_size);
    if (contents.size() <= old_size) return 0;
    int code = write_at(descriptor, contents.substr(old_size), status.st_size);
    if (code == 0 && ::fdatasync(descriptor) != 0) code = error_code();
    // Whatever of the tail got written goes again; the error that matters is the write's.
    if (code != 0) static_cast<void>(::ftruncate(descriptor, status.st_size));
    return code;
}

// Makes sure the blocks for all of the new contents are there before an old byte is
// overwritten. fallocate() itself is asked, not posix_fallocate(): where the file system cannot
// reserve, the latter falls back to reading every block through the descriptor, which is open
// only for writing here.
int reserve_room(int descriptor, std::string_view contents) {
    if (contents.empty()) return 0;
    for (;;) {
        errno = 0;
        if (::fallocate(descriptor, 0, 0, static_cast<off_t>(contents.size())) == 0) return 0;
        if (errno != EINTR) break;
    }
    const int code = error_code();
    if (code != EOPNOTSUPP && code != ENOSYS) return code;
    return reserve_by_writing(descriptor, contents);
}

}  // namespace

int rewrite_in_place(const std::string& target, std::string_view contents) {
    int descriptor = -1;
    if (const int code = open_for_rewrite(target, descriptor); code != 0) return code;
    const FileDescriptor file(descriptor);
    if (const int code = lock_exclusively(file.get(), target); code != 0) return code;
    // Nothing old is overwritten before the room for all of the new contents is there.
    if (const int code = beyond_file_size_limit(contents.size()); code != 0) return code;
    if (const int code = reserve_room(file.get(), contents); code != 0) return code;
    if (const int code = write_at(file.get(), contents, 0); code != 0) return code;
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
