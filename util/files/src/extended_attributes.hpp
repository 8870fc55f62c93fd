#pragma once

#include <string>

// The extended attributes of a file (the access ACL among them) handed on to the new file that
// replaces it.

namespace util::detail {

// Gives the open new file exactly the extended attributes of the file `old_file` (not followed
// when it is a symbolic link): each one the old file has, with its value, and none that it
// lacks (such as an ACL taken from the folder's default). False when any of them cannot be
// read, set or removed: the new file would not stand for the old one.
bool take_extended_attributes(const std::string& old_file, int new_file);

}  // namespace util::detail
