#include "runvard/modular/modular_main.hpp"
#include "util/options.hpp"

// runvard (modular): Dmax by a search over the modular engine, and its output file.
int main(int argc, char** argv) {
    util::set_command_line(argc, argv);
    return runvard::modular::runvard_modular_main();
}
