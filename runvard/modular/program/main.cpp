#include <new>

#include "runvard/modular/modular_main.hpp"
#include "runvard/modular/modular_options.hpp"
#include "util/options.hpp"
#include "util/safe_output.hpp"

// runvard (modular): Dmax by a search over the modular engine, and its output file.
int main(int argc, char** argv) {
    util::ignore_file_size_signal();
    try {
        runvard::modular::check_command_line(argc, argv);
        util::set_command_line(argc, argv);
        return runvard::modular::runvard_modular_main();
    } catch (const std::bad_alloc&) {
        // Memory that runs out outside the engine's runs ends the run as a run without it does.
        return runvard::modular::report_out_of_memory();
    }
}
