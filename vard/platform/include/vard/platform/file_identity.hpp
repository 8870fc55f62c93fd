#pragma once

#include <string>
#include <string_view>

// Which file a name leads to, for programs that must not write their output over an input.

namespace vard {

// True when both names exist and lead to the same file (same device and inode), whatever the
// names look like: "x.out", "./x.out", a hard link and a symbolic link to it are all the same
// file. The names are taken as they are, trailing blanks included.
bool same_file(const std::string& first, const std::string& second);

// True for an output name that asks for no file at all: its first three characters are "NUL",
// the null device's name on the systems the suite was first written for.
bool names_no_output(std::string_view name);

}  // namespace vard
