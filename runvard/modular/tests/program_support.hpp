#pragma once

#include <string>
#include <vector>

#include "test_support/program_run.hpp"

// Running the built modular runvard in a folder of its own for the whole-program tests.

namespace runvard_modular_test {

// Runs the program in `folder` with exactly these words after the program name.
test_support::ProgramRun run_runvard(const std::string& folder, const std::vector<std::string>& words);

// The same with every file that the program writes limited to `bytes`: a write beyond it
// fails with EFBIG, as a write to a full disk fails with ENOSPC.
test_support::ProgramRun run_runvard_with_file_size_limit(const std::string& folder, const std::vector<std::string>& words,
                                                          long bytes);
// The same run as `settings` asks for it (its standard output, its user).
test_support::ProgramRun run_runvard_with(const std::string& folder, const std::vector<std::string>& words,
                                          const test_support::RunSettings& settings);

using test_support::files_in;

// The numbers of the two result lines: " dmax: D  Total: T" and " Guinier: G  Vard: V".
struct ResultLines {
    bool found = false;
    double dmax = 0.0;
    double total = 0.0;
    double guinier = 0.0;
    double vard = 0.0;
};
ResultLines parse_result_lines(const std::string& out);

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace runvard_modular_test
