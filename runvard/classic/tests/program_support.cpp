#include "program_support.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace runvard_test {

ProgramRun run_runvard(const std::string& folder, const std::string& arguments) {
    std::vector<std::string> words{"runvard"};
    for (std::string& word : test_support::words_of(arguments)) words.push_back(std::move(word));
    return test_support::run_program(RUNVARD_PROGRAM, folder, std::move(words));
}

ProgramRun run_runvard(const std::string& folder, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "runvard");
    return test_support::run_program(RUNVARD_PROGRAM, folder, std::move(arguments));
}

ProgramRun run_runvard_with(const std::string& folder, std::vector<std::string> arguments,
                            const test_support::RunSettings& settings) {
    arguments.insert(arguments.begin(), "runvard");
    return test_support::run_program_with(RUNVARD_PROGRAM, folder, std::move(arguments), settings);
}

std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace runvard_test
