/*
 * Prints the usage text, the version text or a fatal error and then ends the process. Usage and
 * version go to standard output with status 0; an error goes to standard error after the word
 * Error, with status 1.
 */
#include <cstdio>
#include <cstdlib>

#include "tolmar/program.hpp"

namespace tolmar {

void print_usage(const char* program_name) {
    std::printf("USAGE: %s [OPTIONS] <DATAFILE(S)>\n", program_name);
    std::fputs("\n"
               "Estimation of radius of gyration from SAS data by Guinier approximation.\n"
               "\n"
               "Output: estimated Rg, standard deviation of Rg, estimated I(0), standard\n"
               "deviation of I(0), first point of chosen Guinier interval, last point of chosen\n"
               "Guinier interval, estimated data quality, aggregation check.\n"
               "\n"
               "Known options:\n"
               "  -h, --help                print this help, then exit\n"
               "  -v, --version             print version information, then exit\n"
               "  -o, --output <FILE>       relative or absolute file path to save result\n"
               "  -f, --format <FORMAT>     output format, one of: csv, ssv, table\n"
               "      --mininterval <VALUE> minimum interval length in points (default: 10)\n"
               "      --smaxrg <VALUE>      maximum Smax*Rg value (default: 1.3)\n"
               "      --sminrg <VALUE>      maximum Smin*Rg value (default: 1.0)\n"
               "\n"
               "Report bugs to <the issue tracker of this project (see README.md)>.\n",
               stdout);
    // Callers rely on this not returning: run_tolmar goes on to parse arguments after print_usage
    // only because print_usage never comes back.
    std::exit(0);
}

void print_version() {
    std::fputs("tolmar 2.3 (r2835)\n"
               "This is free software; see the source for copying conditions.\n",
               stdout);
    std::exit(0);
}

void fatal_error(const std::string& message) {
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    // The catch blocks of main and run_tolmar end in this call with no return after it, so it must
    // never return. std::exit runs no destructors of local objects.
    std::exit(1);
}

}  // namespace tolmar
