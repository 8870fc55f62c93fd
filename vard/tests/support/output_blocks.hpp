#pragma once

#include <string>

// The blocks of the engine output file as the tests expect them, byte for byte; "<stamp>"
// stands for the banner's date-time stamp (see without_stamps).

namespace vard::testing_support {

inline const std::string banner_block =
    "\n           ####    V A R D   ---   Version 4.6                       ####\n\n<stamp>\n";

inline std::string run_header_block(int run, const std::string& title) {
    return "           ===    Run No   " + std::to_string(run) + "   ===\n Run title:  " + title + "\n\n\n";
}

// The list-directed line of points omitted: the text and the count in twelve columns.
inline std::string omitted_block(const std::string& where, int count) {
    const std::string number = std::to_string(count);
    return "  Number of points omitted at the " + where + ":" + std::string(12 - number.size(), ' ') + number + "\n";
}

inline std::string input_files_block(const std::string& names) {
    return "   *******    Input file(s) : " + names + "\n";
}

inline std::string joined_block(const std::string& count) {
    return "\n          To optimize the performance, some input data points \n"
           "           have been joined. New number of points equals to " +
           count + "\n\n";
}

}  // namespace vard::testing_support
