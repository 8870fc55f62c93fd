#include "outplot/command_line.hpp"
#include "outplot/outplot_main.hpp"

int main(int argc, char** argv) {
    outplot::set_raw_arguments(argc, argv);
    return outplot::outplot_main();
}
