#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "util/file_descriptor.hpp"

// Records that a channel writes into a private memory file instead of their own file, until
// they are taken whole or dropped back to a mark. The memory file has no name in any folder,
// so it needs no folder the user may write, and nothing of it outlives the program, however
// it ends.

namespace vard {

class HeldRecords {
public:
    // Opens a new memory file on `channel` (a file open there is closed first). 0 on success,
    // else the system's error number.
    int hold(int channel);

    // The size of the records held so far: a mark to drop back to. 0 or an error number.
    int mark(int channel, std::size_t& size);
    // Drops the records written after the mark. 0 or an error number.
    int drop_after(int channel, std::size_t size);
    // Closes the channel and hands over the records held, ending the hold. 0 or an error number.
    int take(int channel, std::string& records);

private:
    std::unique_ptr<util::FileDescriptor> memory_;
};

}  // namespace vard
