#pragma once

// tolmar's command line: options and data files, scanned in order.

#include <cstdint>
#include <string>
#include <vector>

namespace tolmar {

// The limits of the Guinier search.
struct Settings {
    std::int32_t min_interval = 10;  // minimum number of points of an interval
    // Strict upper limit of s·Rg at an interval's last point; just below the 1.3 that the usage
    // text shows.
    double smaxrg_limit = 1.304999;
    double sminrg_limit = 1.0;  // strict upper limit of s·Rg at an interval's first point
};

struct CommandLine {
    enum class Action { run, help, version };
    Action action = Action::run;  // help and version end the scan at once
    Settings settings;
    std::string output_name;  // empty: standard output
    std::string format_name;  // empty: chosen from the output name
    std::vector<std::string> data_files;
};

// Scans the arguments after the program name. "-h", "-v", "-o" and "-f" match exactly, the long
// options in any letter case; a value-taking option takes the next argument whatever it is, and
// as the last argument it is a data file. A later option replaces an earlier value.
CommandLine scan_arguments(const std::vector<std::string>& arguments);

// Decimal numbers read from the start of the text up to the first character that does not fit;
// a text that does not begin with a number reads as 0. Integers beyond the range of int32 read
// as its nearest end, reals beyond the range of double as an infinity.
std::int32_t read_integer(const std::string& text);
double read_real(const std::string& text);

// The message for limits that cannot be searched with, or null when they can.
const char* settings_fault(const Settings& settings);

}  // namespace tolmar
