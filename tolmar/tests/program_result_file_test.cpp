// Whole-program runs of tolmar on its result file (-o): it appears whole when the run is
// complete, never as a mixture of two runs or the half of a failed one, nor as the header of a run
// that found no result, and a symbolic link at its name is replaced, not written through; devices
// and descriptors are written in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program_support.hpp"
#include "two_spheres.hpp"

namespace {

using namespace tolmar_test;
namespace fs = std::filesystem;

class TolmarResultFile : public TwoSphereFiles {};

TEST_F(TolmarResultFile, ARunCutShortLeavesTheOldResultFile) {
    write_file(folder.file("res.txt"), "the results of an earlier run\n");
    // No file of the run may grow beyond 150 bytes: the header and the first row fit, the second
    // row does not, and the run ends at the failing write.
    const ProgramRun cut = test_support::run_program_with_file_size_limit(
        TOLMAR_PROGRAM, folder.path(), {"tolmar", "-o", "res.txt", "s20.dat", "s50.dat"}, 150);
    EXPECT_NE(cut.status, 0) << cut.err;
    EXPECT_EQ(read_file(folder.file("res.txt")), "the results of an earlier run\n");

    const ProgramRun whole = run_tolmar(folder.path(), {"-o", "res.txt", "s20.dat", "s50.dat"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(read_file(folder.file("res.txt")), table_header + s20_row() + s50_row());
}

// Data files of which some or all fail, and what the result file holds after the run.
struct FailingFiles {
    std::string name;
    std::vector<std::string> data_files;
    std::string err;
    bool keeps_old_file;
    std::string rows;  // the rows written when the old file is not kept
};

void PrintTo(const FailingFiles& c, std::ostream* out) { *out << c.name; }

class TolmarFailingFiles : public TwoSphereFiles, public ::testing::WithParamInterface<FailingFiles> {};

TEST_P(TolmarFailingFiles, LeaveTheOldResultFileOnlyWhenNoneGaveAResult) {
    const FailingFiles& c = GetParam();
    write_file(folder.file("bad.dat"), "a title\nand no numbers at all\n");
    const std::string old_results = "the results of an earlier run\n";
    write_file(folder.file("res.txt"), old_results);
    std::vector<std::string> arguments{"-o", "res.txt"};
    arguments.insert(arguments.end(), c.data_files.begin(), c.data_files.end());
    const ProgramRun run = run_tolmar(folder.path(), arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(read_file(folder.file("res.txt")), c.keeps_old_file ? old_results : table_header + c.rows);
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"bad.dat", "res.txt", "s20.dat", "s50.dat"}));
}

const std::string bad_file_message = "Could not read any valid data from 'bad.dat'.\n";
const std::string missing_file_message = "Could not open file 'missing.dat'.\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, TolmarFailingFiles,
    ::testing::Values(FailingFiles{"OneFileFails", {"bad.dat"}, bad_file_message, true, ""},
                      FailingFiles{"EveryFileFails", {"bad.dat", "missing.dat"}, bad_file_message + missing_file_message,
                                   true, ""},
                      FailingFiles{"SomeFilesFail", {"s20.dat", "missing.dat", "s50.dat", "bad.dat"},
                                   missing_file_message + bad_file_message, false, s20_row() + s50_row()}),
    [](const ::testing::TestParamInfo<FailingFiles>& info) { return info.param.name; });

TEST_F(TolmarResultFile, RunsAtOnceOnOneResultFileLeaveOneWholeResult) {
    // Runs of one and of three rows, all in the test's folder.
    const std::string result = folder.file("res.txt");
    const std::string s20 = folder.file("s20.dat");
    const std::string s50 = folder.file("s50.dat");
    const std::string one = table_header + s50_row(s50);
    const std::string three = table_header + s20_row(s20) + s50_row(s50) + s20_row(s20);
    for (int round = 0; round < 5; ++round) {
        std::vector<std::thread> runs;
        std::vector<ProgramRun> outcomes(8);
        for (std::size_t k = 0; k < outcomes.size(); ++k) {
            std::vector<std::string> arguments{"-o", result, s50};
            if (k % 2 == 1) arguments = {"-o", result, s20, s50, s20};
            runs.emplace_back([&, k, arguments] { outcomes[k] = run_tolmar(folder.path(), arguments); });
        }
        for (std::thread& run : runs) run.join();
        for (const ProgramRun& outcome : outcomes) EXPECT_EQ(outcome.status, 0) << outcome.err;
        const std::string contents = read_file(result);
        EXPECT_TRUE(contents == one || contents == three) << contents;
    }
}

TEST_F(TolmarResultFile, ASymbolicLinkAtItsNameIsReplacedNotWrittenThrough) {
    write_file(folder.file("other.txt"), "another file\n");
    fs::create_symlink(folder.file("other.txt"), folder.file("res.txt"));
    fs::create_symlink(folder.file("nowhere.txt"), folder.file("dangling.txt"));
    for (const char* name : {"res.txt", "dangling.txt"}) {
        const ProgramRun run = run_tolmar(folder.path(), {"-o", name, "s50.dat"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(fs::is_symlink(folder.file(name))) << name;
        EXPECT_EQ(read_file(folder.file(name)), table_header + s50_row()) << name;
    }
    EXPECT_EQ(read_file(folder.file("other.txt")), "another file\n");
    EXPECT_FALSE(fs::exists(folder.file("nowhere.txt")));
}

TEST_F(TolmarResultFile, KeepsThePermissionsOfTheFileItReplaces) {
    write_file(folder.file("res.txt"), "old\n");
    fs::permissions(folder.file("res.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ProgramRun run = run_tolmar(folder.path(), {"-o", "res.txt", "s50.dat"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(folder.file("res.txt")), table_header + s50_row());
    EXPECT_EQ(fs::status(folder.file("res.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TolmarResultFile, DevicesAndDescriptorsOfTheProcessAreWrittenInPlace) {
    // /dev/stdout and /dev/fd/1 lead to the run's standard output, /dev/null is a device: none of
    // them may be replaced by a plain file.
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        const ProgramRun run = run_tolmar(folder.path(), {"-o", name, "s50.dat"});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, table_header + s50_row()) << name;
    }
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
    const ProgramRun null = run_tolmar(folder.path(), {"-o", "/dev/null", "s50.dat"});
    EXPECT_EQ(null.status, 0) << null.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(read_file("/dev/null"), "");
}

TEST_F(TolmarResultFile, AFolderIsRefusedAsBefore) {
    fs::create_directory(folder.file("res"));
    const ProgramRun run = run_tolmar(folder.path(), {"-o", "res", "s50.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error: res: \"res\" is a folder\n");
}

}  // namespace
