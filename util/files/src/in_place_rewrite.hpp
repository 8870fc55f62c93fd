#pragma once

#include <string>
#include <string_view>

// Writing new contents into an existing file in place, for a file that cannot be replaced by a
// new one (a folder that takes no new file, an owner or attributes a new file could not keep,
// a name that is a mount point of its own).

namespace util::detail {

// Writes `contents` over the whole of the regular file `target` (a symbolic link there is not
// followed). A lease that another process holds on the file is waited for until it is given
// back, and the file is locked against the same rewrite by another run, which waits; either
// wait, when it lasts, is told on standard error. The room for the new contents is reserved
// before the first old byte is overwritten, so that a full disk or a file-size limit leaves the
// old contents as they were; where the file system cannot reserve room, the part beyond the old
// end is written first instead. The new contents are synced to the disk. 0 on success, else an
// errno-style code. A run killed half-way through the writing can still leave the file cut.
int rewrite_in_place(const std::string& target, std::string_view contents);

// The whole contents of an open file, read from its start; 0 or an errno-style code.
int read_contents(int descriptor, std::string& contents);

}  // namespace util::detail
