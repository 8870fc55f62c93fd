#pragma once

#include <string>
#include <vector>

#include "test_support/program_run.hpp"

// Running the built tolmar program in a temporary folder for the whole-program tests.

namespace tolmar_test {

using test_support::file_exists;
using test_support::ProgramRun;
using test_support::read_file;
using test_support::write_file;

struct TempFolder : test_support::TempFolder {
    TempFolder() : test_support::TempFolder("tolmar_test") {}
};

// Runs tolmar with the arguments in `folder`; standard input is `input_file` (default /dev/null).
ProgramRun run_tolmar(const std::string& folder, const std::vector<std::string>& arguments,
                      const std::string& input_file = "/dev/null");
// Runs tolmar with exactly this argument vector, program name included.
ProgramRun run_tolmar_with_argv(const std::string& folder, std::vector<std::string> argv_words,
                                const std::string& input_file = "/dev/null");
// Runs tolmar with the arguments as `settings` asks for it (its standard output, its user).
ProgramRun run_tolmar_with(const std::string& folder, const std::vector<std::string>& arguments,
                           const test_support::RunSettings& settings);

using test_support::files_in;

}  // namespace tolmar_test
