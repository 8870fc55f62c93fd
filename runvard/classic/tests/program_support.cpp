/*
 * Runs the built runvard in a given folder for the end-to-end tests: each entry point puts
 * "runvard" before the arguments and hands the run to the shared test runner. The text form splits
 * its words at blanks first, so it cannot pass empty arguments or arguments that hold blanks.
 */
#include "program_support.hpp"

#include <vector>

namespace runvard_test {

ProgramRun run_runvard(const std::string& folder, const std::string& arguments) {
    std::vector<std::string> words{"runvard"};
    for (std::string& word : test_support::words_of(arguments)) words.push_back(std::move(word));
    return test_support::run_program(RUNVARD_PROGRAM, folder, std::move(words));
}

ProgramRun run_runvard(const std::string& folder, std::vector<std::string> arguments) {
    // "runvard" goes first, as the program's own name.
    arguments.insert(arguments.begin(), "runvard");
    return test_support::run_program(RUNVARD_PROGRAM, folder, std::move(arguments));
}

ProgramRun run_runvard_with(const std::string& folder, std::vector<std::string> arguments,
                            const test_support::RunSettings& settings) {
    arguments.insert(arguments.begin(), "runvard");
    return test_support::run_program_with(RUNVARD_PROGRAM, folder, std::move(arguments), settings);
}

}  // namespace runvard_test
