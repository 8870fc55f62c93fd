#include "tolmar/result_output.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "tolmar/program.hpp"

namespace tolmar {

namespace {

// The folder part of a name ("." for a name in the current folder).
std::string folder_of(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Whether the name lies in /proc, where the descriptors of the process are, or is a symbolic link
// that leads there through at most `links` links (/dev/stdout links to /proc/self/fd/1, and
// /dev/fd to /proc/self/fd).
bool leads_into_proc(const std::string& name, int links) {
    std::vector<char> path(PATH_MAX + 1, '\0');
    const bool folder_found = ::realpath(folder_of(name).c_str(), path.data()) != nullptr;
    if (folder_found && std::string_view(path.data()).starts_with("/proc/")) return true;
    const ssize_t length = links > 0 ? ::readlink(name.c_str(), path.data(), PATH_MAX) : -1;
    if (length <= 0) return false;
    std::string target(path.data(), static_cast<std::size_t>(length));
    if (!target.starts_with('/')) target = folder_of(name) + "/" + target;
    return leads_into_proc(target, links - 1);
}

// Whether the name is a device, a pipe or a socket, or a descriptor of the process. Such a name
// holds no contents of its own to keep, and a plain file put in its place would break it for
// everyone. A link to a device elsewhere is replaced like any link: it may have been planted.
bool is_written_in_place(const std::string& name) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ||
                                                 S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
        return true;
    constexpr int link_limit = 40;  // as the system's own limit on links followed in one name
    return leads_into_proc(name, link_limit);
}

[[noreturn]] void fail_to_write(const std::string& name, int code) {
    throw FatalError(name + ": cannot write the results: " + std::strerror(code));
}

}  // namespace

ResultOutput::ResultOutput(const std::string& file_name) : name_(file_name.empty() ? "standard output" : file_name) {
    if (file_name.empty()) return;
    if (is_written_in_place(file_name)) {
        in_place_.reset(std::fopen(file_name.c_str(), "w"));
        if (!in_place_) throw FatalError(file_name + ": " + std::strerror(errno));
        return;
    }
    // A file its owner may not write stays refused, although it could be replaced.
    if (::access(file_name.c_str(), W_OK) != 0 && errno != ENOENT)
        throw FatalError(file_name + ": " + std::strerror(errno));
    replacement_ = std::make_unique<util::ReplacementFile>(file_name);
    if (const int code = replacement_->error()) throw FatalError(file_name + ": " + std::strerror(code));
}

std::FILE* ResultOutput::stream() const {
    if (replacement_) return replacement_->stream();
    return in_place_ ? in_place_.get() : stdout;
}

void ResultOutput::check_written() const {
    std::FILE* const output = stream();
    if (std::fflush(output) != 0 || std::ferror(output)) fail_to_write(name_, errno);
}

void ResultOutput::finish() {
    check_written();
    if (replacement_) {
        if (const int code = replacement_->commit()) fail_to_write(name_, code);
    } else if (in_place_) {
        errno = 0;
        if (std::fclose(in_place_.release()) != 0) fail_to_write(name_, errno);
    }
}

}  // namespace tolmar
