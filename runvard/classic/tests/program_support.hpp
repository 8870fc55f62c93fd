#pragma once

#include <string>
#include <vector>

#include "test_support/program_run.hpp"
#include "test_support/sphere_curve.hpp"

// Running the built runvard program in a temporary folder for the end-to-end tests.

namespace runvard_test {

using test_support::file_exists;
using test_support::ProgramRun;
using test_support::read_file;
using test_support::write_file;
using test_support::write_sphere_curve;

struct TempFolder : test_support::TempFolder {
    TempFolder() : test_support::TempFolder("runvard_classic") {}
};

// Runs the program in `folder` with the arguments of the text, which are separated by blanks.
ProgramRun run_runvard(const std::string& folder, const std::string& arguments);
// The same with exactly these arguments (empty ones and ones holding blanks included).
ProgramRun run_runvard(const std::string& folder, std::vector<std::string> arguments);
// The same run as `settings` asks for it (its standard output, its user).
ProgramRun run_runvard_with(const std::string& folder, std::vector<std::string> arguments,
                            const test_support::RunSettings& settings);

using test_support::files_in;

}  // namespace runvard_test
