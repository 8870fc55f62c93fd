#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "output_causes.hpp"
#include "util/file_descriptor.hpp"
#include "util/safe_output.hpp"

namespace util {

namespace {

// The system's own limit on the symbolic links followed in one name.
constexpr int link_limit = 40;

using detail::folder_of;

std::string quoted(const std::string& name) { return '"' + name + '"'; }

std::string system_text(int code) { return std::strerror(code); }

// What a symbolic link points to, relative to the link's folder; "" for a name that is no link.
std::string link_target(const std::string& name) {
    std::vector<char> path(PATH_MAX + 1, '\0');
    const ssize_t length = ::readlink(name.c_str(), path.data(), PATH_MAX);
    if (length <= 0) return {};
    std::string target(path.data(), static_cast<std::size_t>(length));
    return target.starts_with('/') ? target : folder_of(name) + "/" + target;
}

// The name's folder with every link resolved ("" when it cannot be resolved).
std::string real_folder(const std::string& name) {
    std::vector<char> path(PATH_MAX + 1, '\0');
    if (::realpath(folder_of(name).c_str(), path.data()) == nullptr) return {};
    return path.data();
}

// The name's folder as its links say, for a folder that does not exist: without /proc (a
// chroot, a small container) /dev/fd still says "/proc/self/fd".
std::string folder_by_its_links(const std::string& name) {
    std::string folder = folder_of(name);
    for (int links = 0; links < link_limit; ++links) {
        const std::string target = link_target(folder);
        if (target.empty()) break;
        folder = target;
    }
    return std::filesystem::path(folder).lexically_normal().string();
}

std::optional<long> decimal(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// Whether a resolved folder is the descriptor folder of this process: /proc/PID/fd, or
// /proc/PID/task/TID/fd (/proc/self and /proc/thread-self resolve to these; unresolved, as
// where /proc is not mounted, they are taken as they are).
bool is_own_descriptor_folder(std::string_view folder) {
    if (folder == "/proc/self/fd" || folder == "/proc/thread-self/fd") return true;
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
    if (!folder.starts_with(own) || !folder.ends_with("/fd")) return false;
    folder.remove_prefix(own.size());
    folder.remove_suffix(2);
    if (folder.empty()) return true;
    if (!folder.starts_with("task/") || !folder.ends_with('/')) return false;
    return decimal(folder.substr(5, folder.size() - 6)).has_value();
}

// The number of the descriptor of this process that a name leads to through at most `links`
// symbolic links (/dev/stdout, /dev/fd/3, /proc/self/fd/1), open or not; none for a name that
// leads elsewhere.
std::optional<long> own_descriptor(const std::string& name, int links) {
    const std::string folder = real_folder(name);
    if (is_own_descriptor_folder(folder.empty() ? folder_by_its_links(name) : folder)) {
        const std::optional<long> number = decimal(std::filesystem::path(name).filename().string());
        return number && *number <= INT_MAX ? number : std::nullopt;
    }
    if (links == 0) return std::nullopt;
    const std::string target = link_target(name);
    return target.empty() ? std::nullopt : own_descriptor(target, links - 1);
}

// Whether the name lies in /proc (the descriptors of another process, for one), or is a
// symbolic link that leads there through at most `links` links.
bool leads_into_proc(const std::string& name, int links) {
    if (real_folder(name).starts_with("/proc/")) return true;
    if (links == 0) return false;
    const std::string target = link_target(name);
    return !target.empty() && leads_into_proc(target, links - 1);
}

// 0 when the process may write the existing file the name leads to, else the cause's
// errno-style code. The file is opened for writing to learn it (an append-only file, the file
// of a running program, a socket or a terminal that is not there refuse only then), without
// being emptied and without waiting. A file that another process holds a lease on (a file
// server's cached copy) answers that it would have to wait: the lease is being given back, and
// the file can be written. A FIFO is only asked: opened and closed, it would tell the reader
// waiting at its other end that the input ended.
int write_refusal(const std::string& name) {
    struct stat followed {};
    errno = 0;
    if (::stat(name.c_str(), &followed) == 0 && S_ISFIFO(followed.st_mode)) {
        if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0) return 0;
        return errno != 0 ? errno : EACCES;
    }
    errno = 0;
    const FileDescriptor file(::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() >= 0 || errno == EWOULDBLOCK) return 0;
    return errno != 0 ? errno : EACCES;
}

// Whether new files can be made in the name's folder; the cause in `target` when not.
bool folder_takes_new_files(const std::string& name, OutputTarget& target) {
    const std::string folder = folder_of(name);
    errno = 0;
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
    target.error = errno != 0 ? errno : EACCES;
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 && errno == ENOENT) {
        target.cause = "the folder " + quoted(folder) + " does not exist";
    } else if (!S_ISDIR(status.st_mode)) {
        target.cause = quoted(folder) + " is not a folder";
    } else {
        target.cause = detail::folder_refusal(folder, target.error);
    }
    return false;
}

OutputTarget refused(int error, std::string cause) {
    OutputTarget target;
    target.error = error;
    target.cause = std::move(cause);
    return target;
}

OutputTarget refused_file(const std::string& name, int code) {
    const bool forbidden = code == EACCES || code == EPERM || code == EROFS;
    return refused(code, "the file " + quoted(name) + (forbidden ? " may not" : " cannot") + " be written (" +
                             system_text(code) + ")");
}

OutputTarget examine_descriptor(int descriptor) {
    OutputTarget target;
    target.route = OutputRoute::descriptor;
    target.descriptor = descriptor;
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0) return refused(EBADF, "descriptor " + std::to_string(descriptor) + " of the program is not open");
    if ((flags & O_ACCMODE) == O_RDONLY) {
        return refused(EBADF, "descriptor " + std::to_string(descriptor) + " of the program is not open for writing");
    }
    return target;
}

}  // namespace

namespace detail {

std::string folder_of(const std::string& name) {
    const std::string folder = std::filesystem::path(name).parent_path();
    return folder.empty() ? "." : folder;
}

std::string folder_refusal(const std::string& folder, int code) {
    return "the folder " + quoted(folder) + " takes no new file (" + system_text(code) + ")";
}

}  // namespace detail

OutputTarget examine_output(const std::string& name) {
    if (name.empty()) return refused(ENOENT, "no file is named");
    if (name.find('\0') != std::string::npos) return refused(EINVAL, "the name holds a NUL character");
    if (const std::optional<long> descriptor = own_descriptor(name, link_limit)) {
        return examine_descriptor(static_cast<int>(*descriptor));
    }

    OutputTarget target;
    struct stat status {};
    errno = 0;
    if (::lstat(name.c_str(), &status) != 0) {
        if (const int code = errno; code != ENOENT) return refused(code, system_text(code));
        folder_takes_new_files(name, target);
        return target;
    }
    const bool special = S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode) ||
                         S_ISSOCK(status.st_mode);
    if (special || leads_into_proc(name, link_limit)) {
        target.route = OutputRoute::device;
        if (const int code = write_refusal(name); code != 0) return refused_file(name, code);
        return target;
    }
    struct stat followed {};
    if (::stat(name.c_str(), &followed) == 0 && S_ISDIR(followed.st_mode)) return refused(EISDIR, quoted(name) + " is a folder");
    if (S_ISLNK(status.st_mode)) {
        // A link is replaced, never written through: its folder must take the new file.
        if (!folder_takes_new_files(name, target)) {
            target.cause = quoted(name) + " is a symbolic link, and " + target.cause;
        }
        return target;
    }
    if (const int code = write_refusal(name); code != 0) return refused_file(name, code);
    OutputTarget in_folder;
    if (!folder_takes_new_files(name, in_folder)) target.route = OutputRoute::rewrite;
    return target;
}

}  // namespace util
