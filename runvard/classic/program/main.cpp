#include "runvard/classic_main.hpp"
#include "runvard/classic_options.hpp"
#include "util/options.hpp"

// runvard: automatic Dmax and the engine output file for one SAS data file.
int main(int argc, char** argv) {
    runvard::check_command_line(argc, argv);
    util::set_command_line(argc, argv);
    return runvard::runvard_classic_main();
}
