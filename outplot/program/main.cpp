/*
 * Ignores the file-size signal, stores argv for the command-line routines, then runs outplot.
 */
#include "outplot/command_line.hpp"
#include "outplot/outplot_main.hpp"
#include "util/safe_output.hpp"

int main(int argc, char** argv) {
    util::ignore_file_size_signal();
    outplot::set_raw_arguments(argc, argv);
    return outplot::outplot_main();
}
