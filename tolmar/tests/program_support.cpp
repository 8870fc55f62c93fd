/*
 * Runs the built tolmar program through the shared test runner. run_tolmar and run_tolmar_with put
 * "tolmar" in front of the caller's arguments as the program name, while run_tolmar_with_argv
 * passes the caller's vector exactly as given.
 */
#include "program_support.hpp"

namespace tolmar_test {

ProgramRun run_tolmar(const std::string& folder, const std::vector<std::string>& arguments,
                      const std::string& input_file) {
    std::vector<std::string> words{"tolmar"};
    // The arguments follow the name in their given order, so the program sees "tolmar" as argv[0].
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run_tolmar_with_argv(folder, words, input_file);
}

ProgramRun run_tolmar_with_argv(const std::string& folder, std::vector<std::string> argv_words,
                                const std::string& input_file) {
    return test_support::run_program(TOLMAR_PROGRAM, folder, std::move(argv_words), input_file);
}

ProgramRun run_tolmar_with(const std::string& folder, const std::vector<std::string>& arguments,
                           const test_support::RunSettings& settings) {
    std::vector<std::string> words{"tolmar"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return test_support::run_program_with(TOLMAR_PROGRAM, folder, std::move(words), settings);
}

}  // namespace tolmar_test
