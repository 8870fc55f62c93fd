#pragma once

#include <string>

// What the record engine needs of the channels beyond the public interface.

namespace util {

enum class LineStatus { read, end_of_input, failed };

// Reads one record as read_line() does, telling the end of the input (end_of_input) from a
// channel that is not open for reading or a failed read (failed).
LineStatus read_channel_line(int channel, std::string& line);

// True when a read of the channel has met the end of its input: after a record that was read,
// this tells a last record without a line end.
bool input_ended(int channel);

}  // namespace util
