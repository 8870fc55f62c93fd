/*
 * Starts a program with posix_spawnp, optionally gives it another standard input, waits for it and
 * folds its wait status into one integer. open_child_input picks the descriptor. A FileDescriptor
 * closes it when run_command returns, and SpawnFileActions dup2s it onto the child's standard
 * input. Every start or wait failure goes through report_start_failure, which writes the system's
 * text and returns the error number.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "util/file_descriptor.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"
#include "vard/platform/command.hpp"
#include "vard/platform/posix_handles.hpp"

extern char** environ;

namespace vard {

namespace {

// O_CLOEXEC keeps the descriptor out of the child except through the dup2 onto its input. O_NOCTTY
// stops /dev/tty from becoming this process's controlling terminal.
int open_for_reading(const char* path) { return ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY); }

// Opens what the program reads as standard input; `descriptor` stays -1 when it keeps ours.
// Returns 0 or the system error number.
int open_child_input(ChildInput input, int& descriptor) {
    descriptor = -1;
    if (input == ChildInput::inherited) return 0;
    if (input == ChildInput::terminal_or_null) {
        // A terminal input is left at -1, so the child inherits it.
        if (::isatty(STDIN_FILENO)) return 0;
        descriptor = open_for_reading("/dev/tty");
        if (descriptor >= 0) return 0;
    }
    // Reached for null_device, and for terminal_or_null when /dev/tty cannot be opened.
    descriptor = open_for_reading("/dev/null");
    return descriptor >= 0 ? 0 : errno;
}

int report_start_failure(int error) {
    const std::string text = std::strerror(error);
    if (util::r02len(text) > 0) util::i05mes(text);
    return error;
}

int status_result(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    // Any other wait status gives 0.
    return 0;
}

}  // namespace

int run_command(std::span<const std::string> arguments, ChildInput input) {
    if (arguments.empty()) return report_start_failure(EINVAL);
    int input_descriptor = -1;
    if (const int error = open_child_input(input, input_descriptor)) return report_start_failure(error);
    const util::FileDescriptor child_input(input_descriptor);

    SpawnFileActions actions;
    if (child_input.get() >= 0) {
        if (const int error = posix_spawn_file_actions_adddup2(actions.get(), child_input.get(), STDIN_FILENO)) {
            return report_start_failure(error);
        }
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // posix_spawnp takes non-const pointers but does not write through them; argv must end with a
    // null pointer.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // Our buffered output must reach the console before anything the program writes.
    std::fflush(nullptr);
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, argv[0], actions.get(), nullptr, argv.data(), environ)) {
        return report_start_failure(error);
    }
    int status = 0;
    // Waiting again after EINTR keeps a signal to this process from losing the child's status.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return report_start_failure(errno);
    }
    return status_result(status);
}

}  // namespace vard
