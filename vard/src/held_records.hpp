#pragma once

#include <cstddef>
#include <memory>
#include <string>

// Records that a channel writes into memory instead of their own file, until they are taken
// whole or dropped back to a mark. The memory is no file: it needs no folder the user may
// write, no /proc, and no room under the process's file-size limit (ulimit -f), and nothing of
// it outlives the program, however it ends.

namespace vard {

class HeldRecords {
public:
    // Starts holding what `channel` writes, afresh (a file open there is closed first). 0 on
    // success, else the system's error number.
    int hold(int channel);

    // The size of the records held so far: a mark to drop back to. 0 or an error number.
    int mark(int channel, std::size_t& size);
    // Drops the records written after the mark. 0 or an error number.
    int drop_after(int channel, std::size_t size);
    // Closes the channel and hands over the records held, ending the hold. 0 or an error number.
    int take(int channel, std::string& records);

private:
    // Shared with the stream that the channel writes through: the records live as long as
    // either of them.
    std::shared_ptr<std::string> records_;
};

}  // namespace vard
