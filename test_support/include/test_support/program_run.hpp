#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Running a built program of the suite in a folder of its own, for the whole-program tests.

namespace test_support {

// A fresh folder in the user's temporary folder (TMPDIR, /tmp when it is not set), removed with
// everything in it at the end of the test. When the tests run as root, unprivileged runs reach
// such folders: TMPDIR must then let the user "nobody" in, as /tmp does.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct ProgramRun {
    int status = -1;  // the exit status, or -1 when a signal ended the program
    std::string out;
    std::string err;
};

// Runs the program with exactly this argument vector (program name included) in `folder`, with
// standard input from `input_file`; no shell is involved. Its standard output and error are
// caught in files of a private folder, never in `folder`, so that runs at once in one folder
// (or in a folder that other tests share, such as "/") keep their streams apart.
ProgramRun run_program(const std::string& program, const std::string& folder, std::vector<std::string> argv_words,
                       const std::string& input_file = "/dev/null");
// The same with standard output sent to `output_file` (for example /dev/full, to see how the
// program meets a failing write); `out` of the result stays empty.
ProgramRun run_program_with_output(const std::string& program, const std::string& folder,
                                   std::vector<std::string> argv_words, const std::string& output_file,
                                   const std::string& input_file = "/dev/null");

// The same with every file the program writes bounded to `bytes` (RLIMIT_FSIZE), as "ulimit -f"
// bounds it: a program of the suite sees a write beyond the bound fail (EFBIG) rather than end
// by SIGXFSZ, so that a run can be cut short half-way through a file.
ProgramRun run_program_with_file_size_limit(const std::string& program, const std::string& folder,
                                            std::vector<std::string> argv_words, long bytes,
                                            const std::string& input_file = "/dev/null");

// How a program is run, beyond its argument vector and folder.
struct RunSettings {
    std::string input_file = "/dev/null";
    // Standard output goes to a private file read into `out` when this is empty, else to this
    // file (`out` then stays empty), emptied first as "> FILE" does or kept as ">> FILE" does.
    std::string output_file;
    bool append_output = false;
    // Standard output goes through a pipe, read into `out` (output_file is then not used).
    bool output_through_pipe = false;
    // Every file the program writes is bounded to this many bytes (RLIMIT_FSIZE), 0 for none, as
    // "ulimit -f" bounds it (see run_program_with_file_size_limit).
    long file_size_limit = 0;
    // The program's address space is bounded to this many bytes (RLIMIT_AS), 0 for none: an
    // allocation beyond the bound fails as it does when memory runs out.
    long address_space_limit = 0;
    // The program may open descriptors below this number only (RLIMIT_NOFILE), 0 for no bound,
    // as "ulimit -n" bounds it; it starts with its three standard streams alone below it.
    long open_files_limit = 0;
    // Run as the user and group "nobody" when the tests run as root, so that permissions hold
    // for the program (root may write where no one else may). The program is started from a
    // copy in a folder that everyone may read; `folder` must let that user in.
    bool unprivileged = false;
    // The program runs in a mount namespace of its own (see private_mounts_available()), where
    // each file `first` is bind-mounted over the file `second`, as a container's "-v host:path"
    // does, and /proc is unmounted when `without_proc` is set, as in a minimal chroot.
    std::vector<std::pair<std::string, std::string>> bind_mounts;
    bool without_proc = false;
    // The system refuses the program every reservation of room in a file (see
    // refuse_room_reservation()), as a file system without it does.
    bool room_reservation_refused = false;
    // Standard error goes to this file, which a test may watch while the program runs, when it
    // is not empty; `err` holds what the file held at the end as well.
    std::string error_file;
    // Variables (name, value) set for the program only, over those of the test process, as
    // "env NAME=value program" sets them: TMPDIR given to a program leaves the test's own
    // temporary folders where they are.
    std::vector<std::pair<std::string, std::string>> environment;
};
ProgramRun run_program_with(const std::string& program, const std::string& folder, std::vector<std::string> argv_words,
                            const RunSettings& settings);

// The same run with its standard output taken three ways: through a pipe, appended to a file
// that held `earlier` (">> file") and into a file emptied first ("> file").
struct StandardOutputWays {
    ProgramRun piped;     // `out` holds what the pipe got
    ProgramRun appended;  // `appended_file` holds what the file held after it
    ProgramRun emptied;   // `emptied_file` holds what the file held after it
    std::string appended_file;
    std::string emptied_file;
};
StandardOutputWays run_with_standard_output_three_ways(const std::string& program, const std::string& folder,
                                                       const std::vector<std::string>& argv_words,
                                                       const std::string& earlier, RunSettings settings = {});

// The user and group id that unprivileged runs take when the tests run as root.
inline constexpr unsigned unprivileged_id = 65534;

// Runs `body` in a child process of the test, as the user and group "nobody" when the tests run
// as root, and returns what the body returned (by convention empty for success, else what went
// wrong), or a text that says how the child failed.
std::string in_unprivileged_process(const std::function<std::string()>& body);
// The same in a child process that keeps the test's user (`unprivileged` false), for a body
// that changes what the whole process has (its limits, its session, its mounts).
std::string in_child_process(const std::function<std::string()>& body, bool unprivileged = false);

// Whether the programs are built with AddressSanitizer. Its runtime reads its options and looks
// for leaks through /proc, so that a run without_proc fails whatever the program did, and it
// reserves more address space than any bound a memory test sets.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool sanitized_build = true;
#else
inline constexpr bool sanitized_build = false;
#endif

// Whether this process may give a child a mount namespace of its own, with bind mounts and
// without /proc (root, or a container that allows it): the settings bind_mounts and
// without_proc need it, and their tests skip where it is missing, saying why (see below).
bool private_mounts_available();
// Why a child may not have such a namespace ("" when it may).
const std::string& private_mounts_refusal();

// Runs `body` in a child process of the test whose address space may grow by at most
// `extra_bytes` beyond what it holds when it starts (RLIMIT_AS), so that an allocation beyond
// that fails as it does when memory runs out; returns what the body returned, or a text that
// says how the child failed.
std::string in_process_with_little_memory(long extra_bytes, const std::function<std::string()>& body);

// The words of a text separated by blanks.
std::vector<std::string> words_of(const std::string& text);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
// What the descriptor gives up to the end of its input (or a failed read).
std::string read_all(int descriptor);
bool file_exists(const std::string& path);
// The names of the entries of a folder, sorted.
std::vector<std::string> files_in(const std::string& folder);

}  // namespace test_support
