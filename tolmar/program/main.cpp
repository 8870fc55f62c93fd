#include <new>

#include "tolmar/program.hpp"

int main(int argc, char** argv) {
    try {
        return tolmar::run_tolmar(argc, argv);
    } catch (const std::bad_alloc&) {
        // Memory that runs out outside the analysis of a file; an unfinished result file is gone.
        tolmar::fatal_error("out of memory.");
    }
}
