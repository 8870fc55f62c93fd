#pragma once

// The tolmar program: runs the Guinier estimator on each data file of its command line and writes
// one result per file.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "tolmar/guinier.hpp"
#include "tolmar/output_format.hpp"

namespace tolmar {

// Writes the usage text with the program name as invoked and ends the process with status 0.
[[noreturn]] void print_usage(const char* program_name);
// Writes the version line and a notice and ends the process with status 0.
[[noreturn]] void print_version();
// Writes "Error: " and the message on standard error and ends the process with status 1.
[[noreturn]] void fatal_error(const std::string& message);

// A fatal error met once the results are being written: run_tolmar lets the unfinished result file
// go, leaving the old one as it was, and then reports the message through fatal_error.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes one result on the stream and flushes it; the xml format, which has no layout, throws
// FatalError instead.
void print_result(OutputFormat format, const std::string& file_name, const GuinierResult& result,
                  std::FILE* stream);

// The whole program; gives the exit status: 0, or 1 when a data file failed. Memory that runs
// out while a data file is analysed ends the process through fatal_error, naming the file.
int run_tolmar(int argc, char** argv);

}  // namespace tolmar
