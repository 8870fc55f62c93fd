#pragma once

#include "runvard/modular/autovard_data.hpp"

// Command line of the modular runvard: runvard [OPTIONS] FILE.

namespace runvard::modular {

// Reads the command line set with util::set_command_line into the search's option fields, in
// the order the options stand (a later one overrides an earlier one). -h and -v print their
// text and end the program with status 0; every error ends it with an "error: ..." or
// "getopt error: ..." line on standard error and status 1, before any later option is seen.
void get_options(autovard_data& search);

// The help text; ends the program with status 0.
[[noreturn]] void usage();
// "runvard 5.0 (r4556)"; ends the program with status 0.
[[noreturn]] void version();

}  // namespace runvard::modular
