#include "test_support/program_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

// The files that catch a run's standard output and error, in a private folder.
class StreamFiles {
public:
    StreamFiles() : folder_("program_streams") {}
    std::string out() const { return folder_.file("stdout"); }
    std::string err() const { return folder_.file("stderr"); }

private:
    TempFolder folder_;
};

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

std::vector<char*> argument_vector(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

pid_t spawn(const std::string& program, const std::string& folder, std::vector<std::string>& argv_words,
            const std::string& out, const std::string& err, const std::string& input_file) {
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, input_file.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), actions.get(), nullptr, argument_vector(argv_words).data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    return child;
}

// posix_spawn cannot bound the child alone: fork, then only calls that are safe between fork
// and exec. Without SIGXFSZ ignored, the first write beyond the bound would end the program.
pid_t spawn_with_file_size_limit(const std::string& program, const std::string& folder,
                                 std::vector<std::string>& argv_words, const std::string& out, const std::string& err,
                                 const std::string& input_file, long bytes) {
    const std::vector<char*> argv = argument_vector(argv_words);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start " + program);
    if (child == 0) {
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        const int in_file = ::open(input_file.c_str(), O_RDONLY);
        const int out_file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err_file = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_file < 0 || out_file < 0 || err_file < 0 || ::dup2(in_file, STDIN_FILENO) < 0 ||
            ::dup2(out_file, STDOUT_FILENO) < 0 || ::dup2(err_file, STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0 ||
            ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

int exit_status(pid_t child) {
    int raw = 0;
    if (::waitpid(child, &raw, 0) != child) throw std::runtime_error("waitpid failed");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::string& folder, std::vector<std::string> argv_words,
                       const std::string& input_file) {
    const StreamFiles streams;
    ProgramRun run;
    run.status = exit_status(spawn(program, folder, argv_words, streams.out(), streams.err(), input_file));
    run.out = read_file(streams.out());
    run.err = read_file(streams.err());
    return run;
}

ProgramRun run_program_with_output(const std::string& program, const std::string& folder,
                                   std::vector<std::string> argv_words, const std::string& output_file,
                                   const std::string& input_file) {
    const StreamFiles streams;
    ProgramRun run;
    run.status = exit_status(spawn(program, folder, argv_words, output_file, streams.err(), input_file));
    run.err = read_file(streams.err());
    return run;
}

ProgramRun run_program_with_file_size_limit(const std::string& program, const std::string& folder,
                                            std::vector<std::string> argv_words, long bytes,
                                            const std::string& input_file) {
    const StreamFiles streams;
    ProgramRun run;
    run.status = exit_status(
        spawn_with_file_size_limit(program, folder, argv_words, streams.out(), streams.err(), input_file, bytes));
    run.out = read_file(streams.out());
    run.err = read_file(streams.err());
    return run;
}

}  // namespace test_support
