/*
 * Sets up the file permissions that permission tests need, gives the settings for an unprivileged
 * run, and reads a file's stat record.
 */
#include "test_support/file_permissions.hpp"

#include <filesystem>
#include <stdexcept>

namespace test_support {

namespace fs = std::filesystem;

// perms::all gives read, write and search to owner, group and others (0777).
void open_to_everyone(const std::string& path) { fs::permissions(path, fs::perms::all); }

// Leaves read and search but takes every write bit away (0555), so no new file can be made in the
// folder.
void close_to_new_files(const std::string& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

RunSettings unprivileged() {
    RunSettings settings;
    settings.unprivileged = true;
    return settings;
}

struct stat status_of(const std::string& path) {
    struct stat status {};
    // A missing file throws instead of handing back a zeroed record.
    if (::stat(path.c_str(), &status) != 0) throw std::runtime_error("no file to stat: " + path);
    return status;
}

}  // namespace test_support
