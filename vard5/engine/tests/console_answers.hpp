#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Console questions are asked in death-test children whose standard input is a file of
// answers and whose standard output is joined to standard error, which the death test
// compares with what the question should have printed.

namespace vard5::testing_support {

// A file holding the answers, named after the running test and the process; a death-test
// child that re-executes the test writes and reads its own copy.
inline std::string answers_file(const std::string& content) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = testing::TempDir() + "vard5_answers_" + test->test_suite_name() + "_" +
                             test->name() + "_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Standard input from the answers file, which is then removed; standard output joined to
// standard error.
inline void use_console(const std::string& answers_path) {
    const int answers = open(answers_path.c_str(), O_RDONLY);
    if (answers < 0 || dup2(answers, STDIN_FILENO) < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) std::abort();
    close(answers);
    unlink(answers_path.c_str());
}

inline std::string dots(std::size_t count) { return std::string(count, '.'); }
inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

// What query_print_prompt writes for a prompt that fits one line of width 70: the prompt,
// a blank, the leader of dots, a blank and ": ".
inline std::string one_line_prompt(const std::string& prompt) {
    const std::size_t leader = prompt.size() + 1 < 70 ? 70 - prompt.size() - 1 : 0;
    return prompt + " " + (leader > 0 ? dots(leader) + " " : "") + ": ";
}

}  // namespace vard5::testing_support
