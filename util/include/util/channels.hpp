#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "util/channel_numbers.hpp"
#include "util/safe_output.hpp"

// Process-wide numbered channels, the way every record of the suite reaches a file or the
// console. Channel 5 is standard input, 6 standard output and 0 standard error; the
// others are opened on files by the code that needs them. Every program's fixed channel
// numbers are in channel_numbers.hpp.

namespace util {

enum class OpenMode {
    read,    // existing file, read only
    write,   // create the file, or empty an existing one, and write
    append,  // create the file or write after its end
    scratch, // as write, for a file under a fixed name: a symbolic link at that name is refused
    replace, // write a new file that commit_channel() moves over the named one once complete
};

// The file a name held in a blank-padded text stands for: the name without its trailing blanks.
// Only blanks are padding; any other character, a TAB included, can end a file's name.
std::string file_name(std::string_view padded);

// Opens the file file_name(path) on a channel (a file already open on it is closed first); 0
// on success, else an errno-style code. The console channels 0, 5 and 6 cannot be reopened.
int open_channel(int channel, const std::string& path, OpenMode mode);
// Opens a channel that writes to a stream of the caller's making (one that writes into memory,
// say, which has no name to open it by); the channel owns the stream from then on and closes
// it with the channel. 0 on success, else an errno-style code (EINVAL for no stream). The
// console channels 0, 5 and 6 cannot be reopened.
int open_channel_on_stream(int channel, OwnedStream stream);
// Closes a file channel; closing a channel that is not open does nothing. A file opened to
// replace another is dropped, leaving the other as it was.
void close_channel(int channel);
// Closes a channel opened to replace a file and moves its new file over that file; 0 on
// success, else an errno-style code (a failed write included), the old file then kept.
int commit_channel(int channel);
bool channel_is_open(int channel);
// Positions a file channel at its start; 0 on success.
int rewind_channel(int channel);

// Reads the next record of a readable channel without its line end (LF, and a CR before
// it). nullopt at the end of the input or when the channel cannot be read.
std::optional<std::string> read_line(int channel);
// Writes characters to a writable channel without ending the record; 0 on success.
int write_text(int channel, std::string_view text);
// The same for a stream of one's own: 0 when all of the text went to it, else the system's
// error number.
int write_text(std::FILE* stream, std::string_view text);
// Ends the current record of a writable channel (LF); 0 on success.
int end_record(int channel);
// Pushes buffered output of a channel out to its file or terminal; 0 on success, else an
// errno-style code (also when an earlier write to the channel failed, or it is not writable).
int flush_channel(int channel);

}  // namespace util
