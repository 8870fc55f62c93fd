#include "test_support/program_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace test_support {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken the folder's permissions away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

namespace {

// The file actions of one posix_spawn call.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Runs the program with standard output to `out`; gives its status and standard error.
ProgramRun spawn_and_wait(const std::string& program, const std::string& folder, std::vector<std::string> argv_words,
                          const std::string& out, const std::string& input_file) {
    const std::string err = folder + "/.stderr";
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, input_file.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());

    std::vector<char*> argv;
    for (std::string& word : argv_words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), actions.get(), nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    int raw = 0;
    if (::waitpid(child, &raw, 0) != child) throw std::runtime_error("waitpid failed");

    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = read_file(err);
    std::filesystem::remove(err);
    return run;
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::string& folder, std::vector<std::string> argv_words,
                       const std::string& input_file) {
    const std::string out = folder + "/.stdout";
    ProgramRun run = spawn_and_wait(program, folder, std::move(argv_words), out, input_file);
    run.out = read_file(out);
    std::filesystem::remove(out);
    return run;
}

ProgramRun run_program_with_output(const std::string& program, const std::string& folder,
                                   std::vector<std::string> argv_words, const std::string& output_file,
                                   const std::string& input_file) {
    return spawn_and_wait(program, folder, std::move(argv_words), output_file, input_file);
}

}  // namespace test_support
