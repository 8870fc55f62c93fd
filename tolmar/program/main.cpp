#include "tolmar/program.hpp"

int main(int argc, char** argv) { return tolmar::run_tolmar(argc, argv); }
