#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "console.hpp"
#include "files.hpp"
#include "test_support/text_shape.hpp"

// Running the built VARD program in a folder of its own, and reading what it wrote.

namespace vard::testing_support {

struct ProgramRun {
    int exit_status = -1;  // the exit status, or -1 when a signal ended the program
    std::string console;   // standard output
    std::string errors;    // standard error
};

// Runs the program in `directory` (a path ending with a slash, see make_directory) with `input`
// as its standard input (a path), its console kept in the files .console and .errors there;
// without a controlling terminal and without an X display, so that a plot's pause waits for
// no one; VARD and TEVRA point nowhere. A `console` path other than empty takes standard output
// instead (/dev/full, say, to see how the program meets a failing write); `console` of the
// result is then empty.
inline ProgramRun run_program(const std::string& program, const std::string& directory, const std::string& input,
                              const std::string& console = "") {
    const std::string console_path = console.empty() ? directory + ".console" : console;
    const std::string errors_path = directory + ".errors";
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = console.empty() ? open(console_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                        : open(console_path.c_str(), O_WRONLY);
        const int err = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || setsid() < 0 || dup2(in, STDIN_FILENO) < 0 ||
            dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 || chdir(directory.c_str()) != 0) {
            _exit(127);
        }
        unsetenv("DISPLAY");
        unsetenv("VARD");
        unsetenv("TEVRA");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    if (console.empty()) run.console = read_file(console_path);
    run.errors = read_file(errors_path);
    return run;
}

// Removes the folder of a run with everything in it.
inline void remove_run_files(const std::string& directory) { std::filesystem::remove_all(directory); }

// Whether the line is a banner's stamp line: 52 blanks, then "DD-Mon-YYYY   HH:MM:SS".
inline bool is_stamp_line(std::string_view line) {
    return test_support::has_shape(line, std::string(52, ' ') + "99-Aaa-9999   99:99:99");
}

// The text with every stamp line replaced by "<stamp>", so that a whole output file can be
// compared with its expected text.
inline std::string without_stamps(const std::string& text) {
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        result += is_stamp_line(line) ? std::string_view("<stamp>") : line;
        if (end < text.size()) result += '\n';
        start = end + 1;
    }
    return result;
}

}  // namespace vard::testing_support
