/*
 * Wraps test_support's program runners so that each run of RUNVARD_PROGRAM gets "runvard" as its
 * first argument word, followed by the caller's words unchanged. It also reads the captured
 * standard output back: parse_result_lines takes the four numbers out of it, and lines_of splits
 * any text into lines.
 */
#include "program_support.hpp"

#include <sstream>

namespace runvard_modular_test {

test_support::ProgramRun run_runvard(const std::string& folder, const std::vector<std::string>& words) {
    std::vector<std::string> argv{"runvard"};
    argv.insert(argv.end(), words.begin(), words.end());
    return test_support::run_program(RUNVARD_PROGRAM, folder, std::move(argv));
}

test_support::ProgramRun run_runvard_with_file_size_limit(const std::string& folder, const std::vector<std::string>& words,
                                                          long bytes) {
    std::vector<std::string> argv{"runvard"};
    argv.insert(argv.end(), words.begin(), words.end());
    return test_support::run_program_with_file_size_limit(RUNVARD_PROGRAM, folder, std::move(argv), bytes);
}

test_support::ProgramRun run_runvard_with(const std::string& folder, const std::vector<std::string>& words,
                                          const test_support::RunSettings& settings) {
    std::vector<std::string> argv{"runvard"};
    argv.insert(argv.end(), words.begin(), words.end());
    return test_support::run_program_with(RUNVARD_PROGRAM, folder, std::move(argv), settings);
}

ResultLines parse_result_lines(const std::string& out) {
    ResultLines result;
    std::istringstream text(out);
    std::string dmax_word, total_word, guinier_word, vard_word, rest;
    // Extraction skips any whitespace, line ends included, so the two result lines read as one
    // stream of eight words.
    text >> dmax_word >> result.dmax >> total_word >> result.total >> guinier_word >> result.guinier >> vard_word >>
        result.vard;
    // found holds only if all eight reads worked, no further word follows, and the four labels
    // match; a ninth word or a misspelt label leaves it false.
    result.found = text && !(text >> rest) && dmax_word == "dmax:" && total_word == "Total:" &&
                   guinier_word == "Guinier:" && vard_word == "Vard:";
    return result;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // An empty text gives no lines, a last line without its line end still counts, and "a\n\nb"
    // gives three lines.
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

}  // namespace runvard_modular_test
