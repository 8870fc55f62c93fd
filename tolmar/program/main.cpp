#include "tolmar/program.hpp"
#include "util/safe_output.hpp"

int main(int argc, char** argv) {
    util::ignore_file_size_signal();
    return tolmar::run_tolmar(argc, argv);
}
