// Whole-program runs of tolmar with a FIFO as its result file (-o): a run that gives a table
// writes it through the FIFO to the reader; a run that gives none writes nothing there, ends
// without waiting for a reader, and tells a reader that is there that its input ended.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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

}  // namespace
