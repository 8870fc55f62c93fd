/*
 * Runs gnuplot -persist with a script fed through a pipe to its standard input, then waits for it.
 * It returns gnuplot's exit status, or -1 when the pipe, the spawn or the wait fails or gnuplot
 * does not exit normally.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "util/file_descriptor.hpp"
#include "vard/platform/posix_handles.hpp"
#include "vistrel_plot.hpp"

extern char** environ;

namespace vistrel {

namespace {

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int run_gnuplot(const std::string& script) {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    util::FileDescriptor read_end(ends[0]);
    util::FileDescriptor write_end(ends[1]);

    vard::SpawnFileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), read_end.get(), STDIN_FILENO);
    // The child must not keep a copy of the write end, or gnuplot would never see the end of its
    // input and the wait below would not return.
    posix_spawn_file_actions_addclose(actions.get(), write_end.get());
    char program[] = "gnuplot";
    char persist[] = "-persist";
    char* argv[] = {program, persist, nullptr};
    pid_t child = 0;
    // environ passes this program's environment on to gnuplot, DISPLAY included.
    if (posix_spawnp(&child, program, actions.get(), nullptr, argv, environ) != 0) return -1;
    read_end.reset();

    // gnuplot may end before it has read everything (no display); the write then fails
    // instead of ending this program.
    ::signal(SIGPIPE, SIG_IGN);
    write_all(write_end.get(), script);
    write_end.reset();

    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vistrel
