#include <new>
#include <system_error>

#include "runvard/classic_main.hpp"
#include "runvard/classic_options.hpp"
#include "util/options.hpp"
#include "util/safe_output.hpp"

// runvard: automatic Dmax and the engine output file for one SAS data file.
int main(int argc, char** argv) {
    util::ignore_file_size_signal();
    try {
        runvard::check_command_line(argc, argv);
        util::set_command_line(argc, argv);
        return runvard::runvard_classic_main();
    } catch (const std::bad_alloc&) {
        // Memory that runs out outside the engine's calls ends the run with the same message.
        return runvard::report_out_of_memory();
    } catch (const std::system_error& failure) {
        // A file the system could not open for a cause of its own, outside the engine's calls.
        return runvard::report_system_failure(failure);
    }
}
