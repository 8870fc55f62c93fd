#pragma once

#include <string>
#include <string_view>

// Texts as they go into gnuplot scripts.

namespace graphics {

// The part of a text from its first to its last character that is not a space; empty for a
// blank text.
std::string significant_part(std::string_view text);

// The text as the inside of a gnuplot double-quoted string. gnuplot runs the command between
// backquotes even inside a string, and a double quote would end the string and let the rest
// of the line be read as commands, so both are escaped, and the backslash with them. Control
// characters, which could end the script line, become blanks. Other texts come out unchanged.
std::string gnuplot_string(std::string_view text);

}  // namespace graphics
