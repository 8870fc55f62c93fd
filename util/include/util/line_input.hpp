#pragma once

#include <string>
#include <string_view>

// Reading lines of text from a numbered channel (channels.hpp), cut at a comment mark.
// The line is a fixed-length text: a std::string whose size is its declared length.

namespace util {

// Reads the next record of `channel` into `line`: a longer record is cut to the line's
// length, a shorter one blank-padded. The line is then cut before the first character of
// `terminators` (letters compared without regard to case; a blank set cuts nothing), and
// `length` is the significant length of what is left.
// status: 0 a line was read; 1 the end of the input (the line blank, length 0); -1 a read
// error (the line blank, length 0, and the line "I05RSL ---E- Error code: {n}."); -2 the
// line has length 0. A channel below 1 is a programming error: the program ends with
// "I05RSL ---E- Zero or negative input channel number!" and exit status 1.
// outplot's build reports a read error with the line "-E-I05RSL- A fatal read error.", and
// gives status 2 for a line of which nothing is left before its comment mark and 3 for a last
// line with text but without a line end.
void i05rsl(int channel, std::string& line, int& length, std::string_view terminators, int& status);

// As i05rsl, but the line holds a default on entry (its significant part, at most 256
// characters): when nothing is left of the record (an empty or comment-only record, the end
// of the input or a read error) the line becomes the default, itself cut at a terminator.
void i05rsld(int channel, std::string& line, int& length, std::string_view terminators, int& status);

}  // namespace util
