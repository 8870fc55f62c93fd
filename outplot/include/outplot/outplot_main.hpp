#pragma once

// outplot: shows one run of an engine output file. It reads the run's intensity table and
// distribution table, writes them as five curve files in the current directory, starts the
// plotter vistrel on them without waiting, and removes the files a second later unless the
// option /K keeps them.

namespace outplot {

// The whole program, after set_raw_arguments (command_line.hpp). Returns the exit status:
// 0 on every ending the program foresees (also a file that cannot be opened or is no engine
// output file), 1 when the console input ends while a file name is asked for.
int outplot_main();

}  // namespace outplot
