#pragma once

// The modular runvard: the Dmax search of the modular engine for one data file.

namespace runvard::modular {

// Runs the program on the command line set with util::set_command_line and returns its exit
// status: 0, 1 for a refused command line or result lines that could not be written, or the
// failed search's status (exit_status).
int runvard_modular_main();

// Writes the message for memory that the run could not have on standard error, the one a
// search without its memory ends with; gives the exit status for it.
int report_out_of_memory();

}  // namespace runvard::modular
