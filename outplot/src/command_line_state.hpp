#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command-line routines keep for the life of the process: the raw arguments handed
// over by main and the values derived from them at their first use.

namespace outplot::detail {

struct CommandLineState {
    std::vector<std::string> raw;  // [0] the program name, then the arguments
    std::optional<std::string> rebuilt_line;
    std::optional<int> word_count;
};

CommandLineState& command_line_state();

// The rebuilt command line, built at the first call.
const std::string& command_line();

}  // namespace outplot::detail
