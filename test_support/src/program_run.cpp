/*
 * Runs a program under test in a forked child and collects its exit status, standard output and
 * error. run_program_with prepares everything in the parent: the argument and environment vectors,
 * the output target and the stream files. The child then, in become_program, redirects its
 * streams, may enter a private mount namespace, sets resource bounds, may drop to unprivileged_id,
 * changes into the working folder and calls exec. TempFolder, the file helpers and the
 * run_in_child helpers support the tests around these runs. private_mounts_refusal probes once
 * whether private mounts can be had at all.
 */
#include "test_support/program_run.hpp"

#include "test_support/file_systems.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace test_support {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so pattern holds the created
    // folder's name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken the folder's permissions away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    // Errors are swallowed, so the destructor never throws even if the folder is already gone.
    std::filesystem::remove_all(path_, ignored);
}

// Binary mode keeps line ends as they are; a file that cannot be opened yields an empty text.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Returns only at end of file or on an error other than EINTR, so every write end of the pipe must
// be closed first, the caller's own included, or this blocks for ever.
std::string read_all(int descriptor) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    // directory_iterator throws when the folder does not exist; sorting makes the order
    // independent of the file system.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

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

// The pointers point into `words`, which must outlive the vector and must not grow; that is why
// callers keep the word vectors alive until the fork.
std::vector<char*> argument_vector(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// The words "NAME=value" of the test process's environment with the settings' variables set.
std::vector<std::string> program_environment(const RunSettings& settings) {
    // An inherited variable whose name a setting also gives is dropped, so each name appears once:
    // with LANG=C inherited and {"LANG", "de"} set, only LANG=de remains. An entry without '=' is
    // taken whole as its name.
    std::vector<std::string> words;
    for (char** word = environ; *word != nullptr; ++word) {
        const std::string_view text = *word;
        const std::string_view name = text.substr(0, text.find('='));
        const bool replaced = std::any_of(settings.environment.begin(), settings.environment.end(),
                                          [name](const auto& variable) { return variable.first == name; });
        if (!replaced) words.emplace_back(text);
    }
    for (const auto& [name, value] : settings.environment) words.push_back(name + "=" + value);
    return words;
}

bool runs_as_root() { return ::geteuid() == 0; }

// Gives the process a mount namespace of its own with the settings' mounts; only calls that are
// safe between fork and exec. False when the system refuses any of it.
bool set_up_private_mounts(const RunSettings& settings) {
    // Without bind mounts or a hidden /proc, nothing is unshared, so ordinary runs need no
    // privilege for it.
    if (settings.bind_mounts.empty() && !settings.without_proc) return true;
    // Marking every mount private first keeps the bind mounts and the removal of /proc from
    // spreading back to the test process's mounts.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    for (const auto& [source, target] : settings.bind_mounts) {
        if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    }
    return !settings.without_proc || ::umount2("/proc", MNT_DETACH) == 0;
}

// Only calls that are safe between fork and exec. A file-size bound is set as "ulimit -f" sets
// it, SIGXFSZ left as it is: the programs themselves must keep a write beyond it from ending them.
[[noreturn]] void become_program(const std::string& program, const std::string& folder, const std::vector<char*>& argv,
                                 const std::vector<char*>& envp, const RunSettings& settings, int out_file,
                                 const std::string& err) {
    const int in_file = ::open(settings.input_file.c_str(), O_RDONLY);
    const int err_file = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Every setup failure ends the child with 127, the same status a failed exec gives, so the
    // parent sees one status for all of them.
    if (in_file < 0 || out_file < 0 || err_file < 0 || ::dup2(in_file, STDIN_FILENO) < 0 ||
        ::dup2(out_file, STDOUT_FILENO) < 0 || ::dup2(err_file, STDERR_FILENO) < 0)
        ::_exit(127);
    if (!set_up_private_mounts(settings)) ::_exit(127);
    if (settings.file_size_limit > 0) {
        // Soft and hard bounds are the same, so the program cannot raise its own limit.
        const rlimit limit{static_cast<rlim_t>(settings.file_size_limit), static_cast<rlim_t>(settings.file_size_limit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    if (settings.address_space_limit > 0) {
        const rlimit limit{static_cast<rlim_t>(settings.address_space_limit),
                           static_cast<rlim_t>(settings.address_space_limit)};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    }
    if (settings.open_files_limit > 0) {
        // Descriptors of the test process below the bound would take the program's places.
        for (int descriptor = 3; descriptor < settings.open_files_limit; ++descriptor) {
            ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
        }
        const rlimit limit{static_cast<rlim_t>(settings.open_files_limit),
                           static_cast<rlim_t>(settings.open_files_limit)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(127);
    }
    // Groups and group id are dropped before the user id, because after setuid the process could
    // no longer change them; a test process that is not root runs the program unchanged.
    if (settings.unprivileged && runs_as_root() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged_id) != 0 || ::setuid(unprivileged_id) != 0))
        ::_exit(127);
    // The change of folder comes after the drop of privilege, so the folder must be open to
    // unprivileged_id in an unprivileged run.
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    // refuse_room_reservation installs a seccomp filter under which fallocate fails with
    // EOPNOTSUPP.
    if (settings.room_reservation_refused && !refuse_room_reservation()) ::_exit(127);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

// A copy of the program that the unprivileged user may run: the build folder may be closed to it.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::string& program) : folder_("program_copy") {
        namespace fs = std::filesystem;
        // Search and read for group and others let unprivileged_id reach the copied program.
        fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
        path_ = folder_.file(fs::path(program).filename());
        fs::copy_file(program, path_);
    }
    const std::string& path() const { return path_; }

private:
    TempFolder folder_;
    std::string path_;
};

int exit_status(pid_t child) {
    int raw = 0;
    if (::waitpid(child, &raw, 0) != child) throw std::runtime_error("waitpid failed");
    // A child ended by a signal gives -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

ProgramRun run_program_with(const std::string& program, const std::string& folder, std::vector<std::string> argv_words,
                            const RunSettings& settings) {
    // Runs the program once with the settings. Output goes to a pipe, to settings.output_file, or
    // else to a private stdout file; error goes to settings.error_file or else to a private stderr
    // file. run.out stays empty when output_file is given, and the caller reads that file itself.
    const StreamFiles streams;
    const std::optional<ProgramCopy> copy =
        settings.unprivileged && runs_as_root() ? std::optional<ProgramCopy>(program) : std::nullopt;
    const std::string& started = copy ? copy->path() : program;
    const std::vector<char*> argv = argument_vector(argv_words);
    std::vector<std::string> environment_words = program_environment(settings);
    const std::vector<char*> envp = argument_vector(environment_words);
    int pipe_ends[2] = {-1, -1};
    if (settings.output_through_pipe && ::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string& out = settings.output_file.empty() ? streams.out() : settings.output_file;
    const int out_flags = O_WRONLY | O_CREAT | O_CLOEXEC | (settings.append_output ? O_APPEND : O_TRUNC);
    // O_CLOEXEC keeps the descriptor out of other children, while dup2 in the child makes a copy
    // without the flag, so the program keeps its standard output. A failed open leaves -1, and the
    // child then exits 127.
    const int out_file = settings.output_through_pipe ? pipe_ends[1] : ::open(out.c_str(), out_flags, 0644);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start " + program);
    const std::string& err = settings.error_file.empty() ? streams.err() : settings.error_file;
    if (child == 0) become_program(started, folder, argv, envp, settings, out_file, err);
    // The parent's write end must be closed, or read_all on the pipe would never see end of file.
    if (out_file >= 0) ::close(out_file);
    ProgramRun run;
    if (settings.output_through_pipe) {
        // The pipe is drained before waiting, so a program that writes more than the pipe holds is
        // not blocked for ever.
        run.out = read_all(pipe_ends[0]);
        ::close(pipe_ends[0]);
    }
    run.status = exit_status(child);
    if (!settings.output_through_pipe && settings.output_file.empty()) run.out = read_file(streams.out());
    run.err = read_file(err);
    return run;
}

// A plain run with the given standard input and no other settings.
ProgramRun run_program(const std::string& program, const std::string& folder, std::vector<std::string> argv_words,
                       const std::string& input_file) {
    RunSettings settings;
    settings.input_file = input_file;
    return run_program_with(program, folder, std::move(argv_words), settings);
}

// As run_program, with standard output written to output_file, so run.out stays empty.
ProgramRun run_program_with_output(const std::string& program, const std::string& folder,
                                   std::vector<std::string> argv_words, const std::string& output_file,
                                   const std::string& input_file) {
    RunSettings settings;
    settings.input_file = input_file;
    settings.output_file = output_file;
    return run_program_with(program, folder, std::move(argv_words), settings);
}

// As run_program, with RLIMIT_FSIZE bounded to `bytes`.
ProgramRun run_program_with_file_size_limit(const std::string& program, const std::string& folder,
                                            std::vector<std::string> argv_words, long bytes,
                                            const std::string& input_file) {
    RunSettings settings;
    settings.input_file = input_file;
    settings.file_size_limit = bytes;
    return run_program_with(program, folder, std::move(argv_words), settings);
}

// Runs the program three times: piped; with stdout appended to a file that holds `earlier`; and
// with stdout truncating that file, which first holds `earlier` again. With earlier "old\n" and a
// program printing "new\n", appended_file is "old\nnew\n" and emptied_file is "new\n". The
// settings are taken by value, so the caller's copy is left as it was.
StandardOutputWays run_with_standard_output_three_ways(const std::string& program, const std::string& folder,
                                                       const std::vector<std::string>& argv_words,
                                                       const std::string& earlier, RunSettings settings) {
    const TempFolder files("standard_output");
    StandardOutputWays ways;
    settings.output_through_pipe = true;
    ways.piped = run_program_with(program, folder, argv_words, settings);
    settings.output_through_pipe = false;
    settings.output_file = files.file("stdout");
    write_file(settings.output_file, earlier);
    settings.append_output = true;
    ways.appended = run_program_with(program, folder, argv_words, settings);
    ways.appended_file = read_file(settings.output_file);
    write_file(settings.output_file, earlier);
    settings.append_output = false;
    ways.emptied = run_program_with(program, folder, argv_words, settings);
    ways.emptied_file = read_file(settings.output_file);
    return ways;
}

const std::string& private_mounts_refusal() {
    // The probe runs once per process, and in a child, so the test process's own mounts never
    // change; the empty text means private mounts work.
    static const std::string refusal = []() -> std::string {
        const TempFolder folder("mount_probe");
        write_file(folder.file("source"), "source");
        write_file(folder.file("target"), "target");
        RunSettings settings;
        settings.bind_mounts = {{folder.file("source"), folder.file("target")}};
        settings.without_proc = true;
        const pid_t child = ::fork();
        if (child < 0) return "no child process for the probe";
        // The child ends with the system's error number of the step it was refused.
        if (child == 0) ::_exit(set_up_private_mounts(settings) ? 0 : (errno > 0 && errno < 256 ? errno : 255));
        const int status = exit_status(child);
        if (status == 0) return {};
        // An exit of 255, or -1 from a signal, carries no error number and is reported as
        // "refused".
        const std::string cause = status > 0 && status < 255 ? std::strerror(status) : "refused";
        return "no mount namespace of its own for a run: " + cause +
               (runs_as_root() ? std::string() : std::string(" (the tests do not run as root)"));
    }();
    return refusal;
}

bool private_mounts_available() { return private_mounts_refusal().empty(); }

namespace {

// Runs `body` in a child process after `prepare` (which ends the child with status 127 when it
// answers false) and returns what the body returned, or a text that says how the child failed.
std::string run_in_child(const std::function<bool()>& prepare, const std::function<std::string()>& body) {
    // The child's exit status tells how it failed: 127 when prepare refused, 126 when the body's
    // text could not be written whole. Any nonzero status replaces the body's text with a message
    // naming that status.
    int pipe_ends[2] = {-1, -1};
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(pipe_ends[0]);
        if (!prepare()) ::_exit(127);
        const std::string said = body();
        const bool sent = ::write(pipe_ends[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(sent ? 0 : 126);
    }
    ::close(pipe_ends[1]);
    // Reading before waiting lets a body return more text than the pipe holds.
    const std::string said = read_all(pipe_ends[0]);
    ::close(pipe_ends[0]);
    const int status = exit_status(child);
    return status == 0 ? said : "the child process ended with status " + std::to_string(status);
}

// The size of the process's address space in bytes (the first field of /proc/self/statm, in
// pages); 0 when it cannot be read.
long address_space_size() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    if (!(statm >> pages)) return 0;
    return pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

std::string in_child_process(const std::function<std::string()>& body, bool unprivileged) {
    return run_in_child(
        [unprivileged] {
            // Privilege is dropped only when asked for and only as root; otherwise the body runs
            // as the test process's user.
            return !unprivileged || !runs_as_root() ||
                   (::setgroups(0, nullptr) == 0 && ::setgid(unprivileged_id) == 0 && ::setuid(unprivileged_id) == 0);
        },
        body);
}

std::string in_process_with_little_memory(long extra_bytes, const std::function<std::string()>& body) {
    return run_in_child(
        [extra_bytes] {
            const long held = address_space_size();
            // The bound is the present size plus the extra, so the body can map only about
            // extra_bytes more. For example, 50000 pages of 4096 bytes give 204800000 bytes held,
            // and extra_bytes 1000000 sets the bound at 205800000. An unreadable size refuses, and
            // the child ends with 127.
            const rlimit limit{static_cast<rlim_t>(held + extra_bytes), static_cast<rlim_t>(held + extra_bytes)};
            return held > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
        },
        body);
}

std::string in_unprivileged_process(const std::function<std::string()>& body) { return in_child_process(body, true); }

}  // namespace test_support
