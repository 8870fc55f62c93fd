#pragma once

#include <string>
#include <string_view>

// Console messages. Library messages read "NAME ---E- text": the routine's name in
// capitals, a blank and dashes so that the severity letter (E, W or F) stands in column
// 11 for names of up to 8 characters; further lines begin with 13 blanks.

namespace util {

// Writes a blank and the text's significant part (at most 255 characters) as one record
// on the console; a blank text gives an empty line. A failed write is reported through
// z01err1. outplot's build starts a new line at every "/&@" mark instead.
void i05mes(std::string_view text);
// The same with at most 79 characters of the text; a failed write is ignored.
void i05mes2(std::string_view text);
// Prints "NAME ---E- Error code: {code}." for a failed read or write of routine `name`.
void z01err1(std::string_view name, int code);

// The standard lead of a library message: the name, a blank and the dashes that put the
// severity letter in column 11, then the letter, "-" and a blank ("I05RSL ---E- ").
std::string message_head(std::string_view name, char severity);

}  // namespace util
