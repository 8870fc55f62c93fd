#pragma once

#include <functional>
#include <optional>
#include <string>

// File systems that the writers meet in labs and on file servers, made for a test: one that
// cannot reserve room for a file (ext2, NFSv3, many FUSE file systems), as a real ext2 image or
// as the system call refused.

namespace test_support {

// Makes the system refuse, from now on, every request of this process and its children to
// reserve room in a file (fallocate), with EOPNOTSUPP, as a file system without the call does.
// Only calls that are safe between fork and exec. False where the system cannot filter calls.
bool refuse_room_reservation();

// What a body said on a new ext2 file system, or why there was none to run it on.
struct Ext2Run {
    std::optional<std::string> said;
    std::string unavailable;  // when nothing was said: the cause, for the test's skip
};

// Runs `body` in a child process of the test that has a mount namespace of its own, in which a
// new, empty ext2 file system of `kilobytes` (no blocks kept for root) is mounted at the
// existing folder `mount_point`; the programs that the body runs see it too. Returns what the
// body returned, or, where no loop mount can be had (a user who is not root, no loop device, no
// mkfs.ext2), why not: the test then skips.
Ext2Run on_new_ext2(const std::string& mount_point, int kilobytes, const std::function<std::string()>& body);

}  // namespace test_support
