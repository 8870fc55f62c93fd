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
    // The first word that is not an option, as typed; one character longer than
    // file_name_length when it does not fit (it must then not be used: it is cut).
    std::string input_name;
    std::vector<std::string> options;  // upper case, without "/" or "-", 8 characters each
};

// The words of the command line (command_line.hpp): a word beginning with "-" is an option,
// and so is one beginning with "/" that names an option (a plot letter or a run number);
// every other word is a file name, of which the first is the input and the rest are not
// used. Options are case-blind and are turned to upper case; a file name keeps its case.
Arguments read_arguments();

// Whether the input name from the command line is longer than a file name may be.
inline bool input_name_too_long(const Arguments& arguments) {
    return arguments.input_name.size() > file_name_length;
}

}  // namespace outplot
