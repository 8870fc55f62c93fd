#pragma once

// The entry of the interactive engine program VARD. Link variant_interactive.

namespace vard {

// Runs the interactive engine: job after job until NEXTJOB says "N". Every setting of a job
// comes from the keyword table, answered by vard.cfg or on the console. Returns the program's
// exit status, 0. A job that cannot go on ends the program with its message and exit status
// (1 for a job the engine cannot run, 2 for a record that cannot be read or written); the
// keyword table ends the program itself when a keyword it is asked for is unknown (a failure
// status) or the console input ends while a question waits (status 2). Memory that runs out
// ends the program with "STOP VARD: the memory that the job needs could not be had", status 1.
int vard();

}  // namespace vard
