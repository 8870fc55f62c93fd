#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Command line of the classic runvard: runvard [OPTIONS] FILE.

namespace runvard {

inline constexpr std::size_t data_file_length = 256;
inline constexpr std::size_t output_name_length = 512;

struct ClassicOptions {
    std::string file = std::string(data_file_length, ' ');  // FILE, validated readable
    double rg = -1.0;                                        // <= 0: not given
    std::int32_t skip = 0;                                   // first points to leave out, >= 0
    std::string output;                                      // "NUL" (blank-padded): not given
};

// Checks the items of main's command line before they are set: the option parser keeps 255
// characters of an item and the fixed texts drop trailing blanks and control characters, so an
// item longer than that or ending in such a character would name another file than the one
// given. Such an item ends the program with an "error: ..." line on standard error and status 1.
void check_command_line(int argc, const char* const* argv);

// Reads the command line set with util::set_command_line. -h and -v print their text and end
// the program with status 0; every error ends it with an "error: ..." or "getopt error: ..."
// line on standard error and status 1: a negative skip, an Rg below 0 or not a finite number,
// and an output name that is empty, "-" or refused by output_refusal included.
ClassicOptions get_options();

// Why the engine output file cannot be written under this name, or nothing: the "error: ..."
// line with the name and the cause (the file or the folder at fault). A name that asks for no
// output file passes. Asked before any data are read, so that a run that could never write
// its output file does not search first.
std::optional<std::string> output_refusal(std::string_view name);

// The help text; ends the program with status 0.
[[noreturn]] void usage();
// "runvard (r5575)"; ends the program with status 0.
[[noreturn]] void version();

// The output name derived from the data-file name: the name without its directory part and
// without its last four characters, followed by ".out" (so it lies in the current folder).
std::string default_output_name(std::string_view data_file);

}  // namespace runvard
