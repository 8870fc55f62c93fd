#pragma once

#include <sys/stat.h>

#include <string>

#include "test_support/program_run.hpp"

// Permissions for the tests that run a program without root's powers (RunSettings::unprivileged,
// in_unprivileged_process): the files and folders it must reach, and a folder that takes no new
// file from it.

namespace test_support {

// Everyone may read, write and enter: an unprivileged run works here.
void open_to_everyone(const std::string& path);

// Everyone may read and enter, only the owner may write: in a folder made by root, the
// unprivileged user may make no new file.
void close_to_new_files(const std::string& path);

// The settings of a run as the unprivileged user.
RunSettings unprivileged();

// The status of a file (owner, group, permissions, inode), followed through links; throws
// std::runtime_error, which fails the test, when there is none.
struct stat status_of(const std::string& path);

}  // namespace test_support
