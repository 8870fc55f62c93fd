#pragma once

#include <string_view>

namespace runvard {

// True when both names exist and lead to the same file (same device and inode), whatever the
// names look like: "x.out", "./x.out" and a hard link are all the same file.
bool same_file(std::string_view first, std::string_view second);

}  // namespace runvard
