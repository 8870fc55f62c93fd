#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/file_descriptor.hpp"
#include "vard/platform/posix_handles.hpp"

extern char** environ;

// A program run whose console the test plays while the run goes on: the test reads standard
// output until a prompt shows that the run waits, and answers later. Runs held at the same
// prompt and answered together do the rest of their work at the same moment.

namespace vard::testing_support {

class PausedRun {
public:
    // Starts the program in `folder` with its standard error in `errors`; the environment is
    // the test's.
    PausedRun(const std::string& program, const std::string& folder, const std::string& errors) {
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
        answers_ = std::make_unique<util::FileDescriptor>(input[1]);
        console_ = std::make_unique<util::FileDescriptor>(output[0]);
        const util::FileDescriptor child_input(input[0]);
        const util::FileDescriptor child_output(output[1]);
        SpawnFileActions actions;
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        if (posix_spawn_file_actions_adddup2(actions.get(), child_input.get(), STDIN_FILENO) != 0 ||
            posix_spawn_file_actions_adddup2(actions.get(), child_output.get(), STDOUT_FILENO) != 0 ||
            posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, errors.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644) != 0 ||
            posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str()) != 0 ||
            posix_spawn(&child_, program.c_str(), actions.get(), nullptr, argv, environ) != 0) {
            child_ = -1;
        }
    }
    ~PausedRun() { finish(); }
    PausedRun(const PausedRun&) = delete;
    PausedRun& operator=(const PausedRun&) = delete;

    // Reads standard output until it ends with `prompt`; false when the program ended first.
    bool wait_for(std::string_view prompt) {
        while (!std::string_view(console_text_).ends_with(prompt)) {
            if (!read_some()) return false;
        }
        return true;
    }

    // Sends the answers and ends the console input.
    void answer(std::string_view answers) {
        if (!answers_) return;
        for (std::size_t done = 0; done < answers.size();) {
            const ssize_t written = ::write(answers_->get(), answers.data() + done, answers.size() - done);
            if (written <= 0) break;
            done += static_cast<std::size_t>(written);
        }
        answers_.reset();
    }

    // Waits for the end of the program, its console input ended: its exit status, or -1 when
    // it did not start or a signal ended it.
    int finish() {
        if (child_ < 0) return -1;
        answers_.reset();
        while (read_some()) {
        }
        int status = 0;
        const pid_t ended = ::waitpid(child_, &status, 0);
        child_ = -1;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& console() const { return console_text_; }

private:
    bool read_some() {
        if (!console_) return false;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(console_->get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            console_text_.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
    }

    pid_t child_ = -1;
    std::unique_ptr<util::FileDescriptor> answers_;
    std::unique_ptr<util::FileDescriptor> console_;
    std::string console_text_;
};

}  // namespace vard::testing_support
