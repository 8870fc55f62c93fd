#pragma once

#include <string>
#include <vector>

// What outplot takes from its command line.

namespace outplot {

// Longest option kept (the characters after "/" or "-").
inline constexpr std::size_t option_length = 8;
// Longest file name kept.
inline constexpr std::size_t file_name_length = 256;

struct Arguments {
    std::string input_name;          // the first word that is not an option, as typed
    std::vector<std::string> options;  // upper case, without "/" or "-", 8 characters each
};

// The words of the command line (command_line.hpp): a word beginning with "/" or "-" is an
// option, every other word a file name, of which the first is the input and the rest are
// not used. Options are case-blind and are turned to upper case; a file name keeps its case.
Arguments read_arguments();

}  // namespace outplot
