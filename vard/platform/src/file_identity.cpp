/*
 * Tells whether names lead to the same file by comparing device and inode from stat, so spelling
 * and links make no difference. For files not yet written, same_file_or_place also compares
 * filename and folder, which are themselves checked by identity. file_version gathers identity,
 * size and nanosecond modification time into one comparable value. names_no_output checks for the
 * "NUL" prefix.
 */
#include "vard/platform/file_identity.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace vard {

bool same_file(const std::string& first, const std::string& second) {
    struct stat first_status {};
    struct stat second_status {};
    // A name that cannot be stat'ed gives false, so two missing names are never the same file
    // here.
    if (::stat(first.c_str(), &first_status) != 0 || ::stat(second.c_str(), &second_status) != 0) return false;
    return first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
}

bool same_file_or_place(const std::string& first, const std::string& second) {
    if (same_file(first, second)) return true;
    struct stat status {};
    // If one name exists but they are not the same file, writing cannot make them one.
    if (::stat(first.c_str(), &status) == 0 || ::stat(second.c_str(), &status) == 0) return false;
    const std::filesystem::path first_path(first);
    const std::filesystem::path second_path(second);
    // A bare filename lives in ".". Comparing folders with same_file makes "out/x" and "./out/x",
    // both missing, count as the same place.
    const auto folder = [](const std::filesystem::path& path) {
        return path.has_parent_path() ? path.parent_path().string() : std::string(".");
    };
    // A name ending in a slash has an empty filename and never matches.
    return !first_path.filename().empty() && first_path.filename() == second_path.filename() &&
           same_file(folder(first_path), folder(second_path));
}

bool same_file_as_any(const std::string& name, std::span<const std::string> others) {
    return std::any_of(others.begin(), others.end(), [&name](const std::string& other) { return same_file(name, other); });
}

bool same_file_or_place_as_any(const std::string& name, std::span<const std::string> others) {
    return std::any_of(others.begin(), others.end(),
                       [&name](const std::string& other) { return same_file_or_place(name, other); });
}

std::optional<FileVersion> file_version(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    return FileVersion{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                       static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
                       static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

// The comparison is case-sensitive: "nul" does not match.
bool names_no_output(std::string_view name) { return name.starts_with("NUL"); }

}  // namespace vard
