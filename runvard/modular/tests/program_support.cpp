#include "program_support.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

namespace runvard_modular_test {

test_support::ProgramRun run_runvard(const std::string& folder, const std::vector<std::string>& words) {
    std::vector<std::string> argv{"runvard"};
    argv.insert(argv.end(), words.begin(), words.end());
    return test_support::run_program(RUNVARD_PROGRAM, folder, std::move(argv));
}

test_support::ProgramRun run_runvard_with_file_size_limit(const std::string& folder, const std::vector<std::string>& words,
                                                          long bytes) {
    std::vector<std::string> words_with_name{"runvard"};
    words_with_name.insert(words_with_name.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : words_with_name) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = folder + "/.stdout";
    const std::string err = folder + "/.stderr";

    // posix_spawn cannot set a limit for the child alone: fork, then only calls that are safe
    // between fork and exec.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        const int out_file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err_file = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Without SIGXFSZ ignored the write beyond the limit would end the program.
        if (out_file < 0 || err_file < 0 || ::dup2(out_file, STDOUT_FILENO) < 0 || ::dup2(err_file, STDERR_FILENO) < 0 ||
            ::chdir(folder.c_str()) != 0 || ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(127);
        }
        ::execv(RUNVARD_PROGRAM, argv.data());
        ::_exit(127);
    }
    test_support::ProgramRun run;
    int raw = 0;
    if (child < 0 || ::waitpid(child, &raw, 0) != child) return run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = test_support::read_file(out);
    run.err = test_support::read_file(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

ResultLines parse_result_lines(const std::string& out) {
    ResultLines result;
    std::istringstream text(out);
    std::string dmax_word, total_word, guinier_word, vard_word, rest;
    text >> dmax_word >> result.dmax >> total_word >> result.total >> guinier_word >> result.guinier >> vard_word >>
        result.vard;
    result.found = text && !(text >> rest) && dmax_word == "dmax:" && total_word == "Total:" &&
                   guinier_word == "Guinier:" && vard_word == "Vard:";
    return result;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

}  // namespace runvard_modular_test
