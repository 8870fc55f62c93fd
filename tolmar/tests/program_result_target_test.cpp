// Where tolmar's result file goes: through the run's own standard output when its name leads
// there, in place when its folder takes no new file, and nowhere, at once and before any data
// file is analysed, when it cannot be written at all. The runs that permissions must stop run
// as "nobody".

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/file_permissions.hpp"
#include "test_support/result_places.hpp"
#include "two_spheres.hpp"

namespace {

using namespace tolmar_test;
namespace fs = std::filesystem;
using test_support::close_to_new_files;
using test_support::open_to_everyone;
using test_support::status_of;
using test_support::unprivileged;

const std::string both_rows = table_header + s20_row() + s50_row();

// -o /dev/stdout: ">> log" keeps what the log held, and "> file" gets what a pipe gets.
class ResultsThroughStandardOutput : public TwoSphereFiles {};

TEST_F(ResultsThroughStandardOutput, TakeWhatAPipeGetsAndKeepWhatTheFileHeld) {
    const std::string earlier = "a line the file held before\n";
    const test_support::StandardOutputWays runs = test_support::run_with_standard_output_three_ways(
        TOLMAR_PROGRAM, folder.path(), {"tolmar", "-o", "/dev/stdout", "s20.dat", "s50.dat"}, earlier);
    for (const ProgramRun* run : {&runs.piped, &runs.appended, &runs.emptied}) {
        EXPECT_EQ(run->status, 0) << run->err;
        EXPECT_EQ(run->err, "");
    }
    EXPECT_EQ(runs.piped.out, both_rows);
    EXPECT_EQ(runs.appended_file, earlier + both_rows);
    EXPECT_EQ(runs.emptied_file, both_rows);
}

class ResultFileInAClosedFolder : public TwoSphereFiles {};

TEST_F(ResultFileInAClosedFolder, IsRewrittenInPlaceWhenItsUserMayWriteIt) {
    write_file(folder.file("res.txt"), "the results of an earlier run\n");
    open_to_everyone(folder.file("res.txt"));
    close_to_new_files(folder.path());
    const ino_t inode = status_of(folder.file("res.txt")).st_ino;

    const ProgramRun run = run_tolmar_with(folder.path(), {"-o", "res.txt", "s20.dat", "s50.dat"}, unprivileged());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(folder.file("res.txt")), both_rows);
    EXPECT_EQ(status_of(folder.file("res.txt")).st_ino, inode);
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"res.txt", "s20.dat", "s50.dat"}));
}

// A result file that cannot be written, and the line that says why. (A missing folder and a
// folder as the result file are among the messages of the program.)
struct UnwritableResult {
    std::string name;
    std::string output;
    std::string err;
};

void PrintTo(const UnwritableResult& c, std::ostream* out) { *out << c.name; }

class UnwritableResults : public TwoSphereFiles, public ::testing::WithParamInterface<UnwritableResult> {};

// The folder holds the curves, a file nobody may write and a folder that takes no new file. The
// refusal comes before any data file is analysed: the missing one is never reported.
TEST_P(UnwritableResults, EndTheRunAtOnceNamingTheCause) {
    const UnwritableResult& c = GetParam();
    open_to_everyone(folder.path());
    write_file(folder.file("read-only.txt"), "kept\n");
    fs::permissions(folder.file("read-only.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(folder.file("closed"));
    close_to_new_files(folder.file("closed"));
    test_support::make_socket(folder.file("socket"));

    const ProgramRun run = run_tolmar_with(folder.path(), {"-o", c.output, "s50.dat", "missing.dat"}, unprivileged());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(files_in(folder.path()),
              (std::vector<std::string>{"closed", "read-only.txt", "s20.dat", "s50.dat", "socket"}));
    EXPECT_EQ(files_in(folder.file("closed")), std::vector<std::string>{});
    EXPECT_EQ(read_file(folder.file("read-only.txt")), "kept\n");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnwritableResults,
    ::testing::Values(
        UnwritableResult{"NewNameInAClosedFolder", "closed/res.txt",
                         "Error: closed/res.txt: the folder \"closed\" takes no new file (Permission denied)\n"},
        UnwritableResult{"ReadOnlyFile", "read-only.txt",
                         "Error: read-only.txt: the file \"read-only.txt\" may not be written (Permission denied)\n"},
        UnwritableResult{"Socket", "socket",
                         "Error: socket: the file \"socket\" cannot be written (No such device or address)\n"},
        UnwritableResult{"DescriptorNotOpen", "/dev/fd/9", "Error: /dev/fd/9: descriptor 9 of the program is not open\n"}),
    [](const ::testing::TestParamInfo<UnwritableResult>& info) { return info.param.name; });

class ResultFileOfAnotherUser : public TwoSphereFiles {};

TEST_F(ResultFileOfAnotherUser, ReplacedByRootKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    write_file(folder.file("res.txt"), "the results of an earlier run\n");
    ASSERT_EQ(::chown(folder.file("res.txt").c_str(), test_support::unprivileged_id, test_support::unprivileged_id), 0);

    const ProgramRun run = run_tolmar(folder.path(), {"-o", "res.txt", "s20.dat", "s50.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    const struct stat after = status_of(folder.file("res.txt"));
    EXPECT_EQ(after.st_uid, test_support::unprivileged_id);
    EXPECT_EQ(after.st_gid, test_support::unprivileged_id);
    EXPECT_EQ(read_file(folder.file("res.txt")), both_rows);
}

}  // namespace
