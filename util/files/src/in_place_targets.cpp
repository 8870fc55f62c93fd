#include "in_place_targets.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace util::detail {

namespace {

// The folder part of a name ("." for a name in the current folder).
std::string folder_of(const std::string& name) {
    const std::string folder = std::filesystem::path(name).parent_path();
    return folder.empty() ? "." : folder;
}

// Whether the name lies in /proc, where the descriptors of the process are, or is a symbolic
// link that leads there through at most `links` links (/dev/stdout links to /proc/self/fd/1).
bool leads_into_proc(const std::string& name, int links) {
    std::vector<char> path(PATH_MAX + 1, '\0');
    if (::realpath(folder_of(name).c_str(), path.data()) != nullptr &&
        std::string_view(path.data()).starts_with("/proc/"))
        return true;
    const ssize_t length = links > 0 ? ::readlink(name.c_str(), path.data(), PATH_MAX) : -1;
    if (length <= 0) return false;
    std::string target(path.data(), static_cast<std::size_t>(length));
    if (!target.starts_with('/')) target = folder_of(name) + "/" + target;
    return leads_into_proc(target, links - 1);
}

}  // namespace

bool is_written_in_place(const std::string& name) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) == 0 &&
        (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
        return true;
    constexpr int link_limit = 40;  // the system's own limit on links followed in one name
    return leads_into_proc(name, link_limit);
}

}  // namespace util::detail
