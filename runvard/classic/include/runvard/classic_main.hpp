#pragma once

#include <system_error>

// The classic runvard: finds Dmax of one SAS data file by running the engine's batch form over
// trial values and writes the engine output file at the best one.

namespace runvard {

// Exit statuses of the program.
inline constexpr int exit_success = 0;
inline constexpr int exit_error = 1;        // bad command line, too few points, a failed final run,
                                            // memory that could not be had, a failure of the system
inline constexpr int exit_no_rg = 2;        // "Could not find Rg"
inline constexpr int exit_no_dmax = 3;      // "Cannot define Dmax"
inline constexpr int exit_data_file = 7;    // the data file cannot be loaded or read

// Runs the program on the command line set with util::set_command_line. Result lines go to
// standard output, messages to standard error. Returns the exit status; -h, -v and command-line
// errors end the process themselves.
int runvard_classic_main();

// Writes the message for memory that the run could not have on standard error; gives the exit
// status for it.
int report_out_of_memory();

// Writes the message for a failure of the system (a file it could not open for a cause of its
// own) on standard error, "error: " and what the failure says with its cause; gives the exit
// status for it, the one for memory that could not be had.
int report_system_failure(const std::system_error& failure);

}  // namespace runvard
