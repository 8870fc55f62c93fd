#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runvard/modular/autovard_data.hpp"

// Command line of the modular runvard: runvard [OPTIONS] FILE.

namespace runvard::modular {

// Checks the items of main's command line before they are set (util::command_line_item_refusal):
// an item longer than the parser keeps, or one ending in a blank or a control character, would
// name another file than the one given. Such an item ends the program with its "error: ..."
// line on standard error and status 1.
void check_command_line(int argc, const char* const* argv);

// Reads the command line set with util::set_command_line into the search's option fields, in
// the order the options stand (a later one overrides an earlier one). -h and -v print their
// text and end the program with status 0; every error ends it with an "error: ..." or
// "getopt error: ..." line on standard error and status 1, before any later option is seen:
// an Rg that is not a finite number and an output name that output_refusal refuses included.
void get_options(autovard_data& search);

// Why the output file cannot be written under this name, or nothing: "-" (standard output,
// which cannot take the file), a folder, and a name that util::examine_output refuses, with
// the cause it names (the file or the folder at fault). An empty name asks for no output
// file. Asked with the options, so that a run that could never write its output file ends
// before its search.
std::optional<std::string> output_refusal(std::string_view name);

// Why the two names cannot be used together, or nothing: a blank data-file name and "-" stand
// for standard input, which cannot be read again for every trial run, and an output file that
// is the data file (through any name or link) would destroy it. The names are the option
// values without their padding; an empty output name means none.
std::optional<std::string> file_pair_refusal(const std::string& data_file, const std::string& output_file);

// The help text; ends the program with status 0.
[[noreturn]] void usage();
// "runvard 5.0 (r4556)"; ends the program with status 0.
[[noreturn]] void version();

}  // namespace runvard::modular
