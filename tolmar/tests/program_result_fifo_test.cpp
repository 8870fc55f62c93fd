// Whole-program runs of tolmar with a FIFO as its result file (-o): a run that gives a table
// writes it through the FIFO to the reader; a run that gives none writes nothing there, ends
// without waiting for a reader, and tells a reader that is there that its input ended. A
// terminal, which no opening makes wait, takes the records as they come, the header first.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "two_spheres.hpp"
#include "util/file_descriptor.hpp"

namespace {

using namespace tolmar_test;

// A run with the FIFO results.fifo as its result file, and what it gives.
struct FifoRun {
    std::string name;
    std::vector<std::string> arguments;  // those after "-o results.fifo"
    int status;
    std::string err;
    std::string table;  // what the reader of the FIFO gets
};

void PrintTo(const FifoRun& c, std::ostream* out) { *out << c.name; }

const std::string bad_file_message = "Could not read any valid data from 'bad.dat'.\n";
const std::string missing_file_message = "Could not open file 'missing.dat'.\n";

const std::vector<FifoRun> failed_runs{
    {"EveryFileFails", {"bad.dat", "missing.dat"}, 1, bad_file_message + missing_file_message, ""},
    {"XmlFormat", {"-f", "xml", "s50.dat"}, 1, "Error: XML format not supported yet.\n", ""},
    {"UnknownFormat", {"-f", "nonsense", "s50.dat"}, 1, "Error: unknown output format.\n", ""},
};

const std::vector<FifoRun> runs_with_a_table{
    {"EveryFileGivesAResult", {"s20.dat", "s50.dat"}, 0, "", table_header + s20_row() + s50_row()},
    {"SomeFilesFail", {"bad.dat", "s20.dat", "missing.dat", "s50.dat"}, 1, bad_file_message + missing_file_message,
     table_header + s20_row() + s50_row()},
    {"NoDataFile", {}, 0, "", table_header},
};

std::vector<FifoRun> every_run() {
    std::vector<FifoRun> runs = failed_runs;
    runs.insert(runs.end(), runs_with_a_table.begin(), runs_with_a_table.end());
    return runs;
}

// A reader end of the FIFO, opened without waiting for a writer (and not handed to the program).
util::FileDescriptor open_reader(const std::string& fifo) {
    return util::FileDescriptor(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

// Watches a file (inotify) for a writer closing it: how the reader of a FIFO learns that its
// input ended, even one still waiting for a writer to come.
class WriterWatch {
public:
    explicit WriterWatch(const std::string& name) : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        usable_ = watch_.get() >= 0 && ::inotify_add_watch(watch_.get(), name.c_str(), IN_CLOSE_WRITE) >= 0;
    }
    bool usable() const { return usable_; }
    // Whether a writer has closed the file since the watch began (the only event watched).
    bool saw_a_writer_close() const {
        alignas(inotify_event) char buffer[4096];
        return ::read(watch_.get(), buffer, sizeof buffer) > 0;
    }

private:
    util::FileDescriptor watch_;
    bool usable_ = false;
};

class TolmarFifoResults : public TwoSphereFiles, public ::testing::WithParamInterface<FifoRun> {
protected:
    void SetUp() override {
        TwoSphereFiles::SetUp();
        write_file(folder.file("bad.dat"), "a title\nand no numbers at all\n");
        ASSERT_EQ(::mkfifo(fifo().c_str(), 0600), 0);
    }
    std::string fifo() const { return folder.file("results.fifo"); }
    static std::vector<std::string> arguments() {
        std::vector<std::string> words{"-o", "results.fifo"};
        words.insert(words.end(), GetParam().arguments.begin(), GetParam().arguments.end());
        return words;
    }
};

class TolmarFifoWithAReader : public TolmarFifoResults {};

// The reader is there before the run starts, so that no run waits for one.
TEST_P(TolmarFifoWithAReader, GetsTheTableOfTheRunOrOnlyTheEndOfItsInput) {
    const FifoRun& c = GetParam();
    const util::FileDescriptor reader = open_reader(fifo());
    ASSERT_GE(reader.get(), 0);
    const WriterWatch watch(fifo());
    if (!watch.usable()) GTEST_SKIP() << "inotify cannot watch the FIFO here";

    const ProgramRun run = run_tolmar(folder.path(), arguments());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test_support::read_all(reader.get()), c.table);
    EXPECT_TRUE(watch.saw_a_writer_close()) << "a reader waiting for a writer would wait on";
}

INSTANTIATE_TEST_SUITE_P(Runs, TolmarFifoWithAReader, ::testing::ValuesIn(every_run()),
                         [](const ::testing::TestParamInfo<FifoRun>& info) { return info.param.name; });

class TolmarFifoWithoutAReader : public TolmarFifoResults {};

// Nothing reads the FIFO. A run that waited for a reader would never end: the guard then opens a
// reader, so that the run ends and the test fails rather than hangs.
TEST_P(TolmarFifoWithoutAReader, AFailedRunEndsWritingNothing) {
    const FifoRun& c = GetParam();
    auto running = std::async(std::launch::async, [place = folder.path(), words = arguments()] {
        return run_tolmar(place, words);
    });
    const bool waited = running.wait_for(std::chrono::seconds(30)) == std::future_status::timeout;
    const util::FileDescriptor reader = open_reader(fifo());
    ASSERT_GE(reader.get(), 0);
    const ProgramRun run = running.get();

    EXPECT_FALSE(waited) << "the run waited for a reader of the FIFO";
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(test_support::read_all(reader.get()), "");
    struct stat status {};
    ASSERT_EQ(::stat(fifo().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"bad.dat", "results.fifo", "s20.dat", "s50.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Runs, TolmarFifoWithoutAReader, ::testing::ValuesIn(failed_runs),
                         [](const ::testing::TestParamInfo<FifoRun>& info) { return info.param.name; });

// A pseudo-terminal in raw mode, so that what a program writes to it arrives as written.
class PseudoTerminal {
public:
    PseudoTerminal()
        : main_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)),
          name_(terminal_name(main_.get())),
          // Held open, so that what the program wrote stays readable once it has ended.
          terminal_(name_.empty() ? -1 : ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        termios mode{};
        if (terminal_.get() < 0 || ::tcgetattr(terminal_.get(), &mode) != 0) return;
        ::cfmakeraw(&mode);
        usable_ = ::tcsetattr(terminal_.get(), TCSANOW, &mode) == 0 &&
                  ::fcntl(main_.get(), F_SETFL, O_RDWR | O_NONBLOCK) == 0;
    }
    bool usable() const { return usable_; }
    const std::string& name() const { return name_; }
    // What the terminal has received and no one has read yet.
    std::string received() const {
        std::string text;
        char buffer[4096];
        for (ssize_t got = 0; (got = ::read(main_.get(), buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    static std::string terminal_name(int main) {
        if (main < 0 || ::grantpt(main) != 0 || ::unlockpt(main) != 0) return {};
        const char* name = ::ptsname(main);
        return name == nullptr ? std::string() : std::string(name);
    }

    util::FileDescriptor main_;
    std::string name_;
    util::FileDescriptor terminal_;
    bool usable_ = false;
};

struct TerminalRun {
    std::string name;
    std::vector<std::string> data_files;
    std::string err;
    std::string received;
};

void PrintTo(const TerminalRun& c, std::ostream* out) { *out << c.name; }

class TolmarTerminal : public TwoSphereFiles, public ::testing::WithParamInterface<TerminalRun> {};

// Only a FIFO waits for its reader when it is opened: a terminal is opened at once and shows the
// header before any data file is read, also in a run in which every data file fails.
TEST_P(TolmarTerminal, TakesTheHeaderFirst) {
    const TerminalRun& c = GetParam();
    write_file(folder.file("bad.dat"), "a title\nand no numbers at all\n");
    const PseudoTerminal terminal;
    if (!terminal.usable()) GTEST_SKIP() << "no pseudo-terminal here: " << std::strerror(errno);
    std::vector<std::string> arguments{"-o", terminal.name()};
    arguments.insert(arguments.end(), c.data_files.begin(), c.data_files.end());

    const ProgramRun run = run_tolmar(folder.path(), arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(terminal.received(), c.received);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TolmarTerminal,
    ::testing::Values(TerminalRun{"EveryFileFails", {"bad.dat", "missing.dat"}, bad_file_message + missing_file_message,
                                  table_header},
                      TerminalRun{"TheFirstFileFails", {"bad.dat", "s20.dat"}, bad_file_message, table_header + s20_row()}),
    [](const ::testing::TestParamInfo<TerminalRun>& info) { return info.param.name; });

}  // namespace
