#include <new>

#include "tolmar/program.hpp"
#include "util/safe_output.hpp"

int main(int argc, char** argv) {
    util::ignore_file_size_signal();
    try {
        return tolmar::run_tolmar(argc, argv);
    } catch (const std::bad_alloc&) {
        // Memory that runs out outside the analysis of a file; an unfinished result file is gone.
        tolmar::fatal_error("out of memory.");
    }
}
