#pragma once

#include <string>

namespace util::detail {

// Whether a name is written in place rather than replaced: a device, a pipe or a socket, or a
// descriptor of the process (/dev/stdout, /dev/fd/N lead into /proc). Such a name holds no
// contents of its own to keep, and a plain file put in its place would break it for everyone.
bool is_written_in_place(const std::string& name);

}  // namespace util::detail
