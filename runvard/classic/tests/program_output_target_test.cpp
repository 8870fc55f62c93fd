#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/file_permissions.hpp"
#include "test_support/result_places.hpp"
#include "test_support/text_shape.hpp"

// Where the output file goes: through the run's own standard output when its name leads there,
// in place when its folder takes no new file, and nowhere, at once and before any search, when
// it cannot be written at all. The runs that permissions must stop run as "nobody".

namespace {

using namespace runvard_test;
namespace fs = std::filesystem;
using test_support::close_to_new_files;
using test_support::open_to_everyone;
using test_support::status_of;
using test_support::unprivileged;

// A curve of 100 points keeps every run short.
void write_curve(const std::string& path) { write_sphere_curve(path, 30.0, 100); }

// What standard output holds with -o /dev/stdout: the " Dmax = " line, the output file, whose
// date-time stamp is its fourth line, and the " Guinier = " line. The stamp is left out.
std::string without_stamp(const std::string& stream) { return test_support::without_line(stream, 5); }

// -o /dev/stdout: ">> log" keeps what the log held, and "> file" gets what a pipe gets.
TEST(OutputThroughStandardOutput, TakesWhatAPipeGetsAndKeepsWhatTheFileHeld) {
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    const std::string earlier = "a line the file held before\n";
    const test_support::StandardOutputWays runs = test_support::run_with_standard_output_three_ways(
        RUNVARD_PROGRAM, folder.path(), {"runvard", "-o", "/dev/stdout", "sphere.dat"}, earlier);
    for (const ProgramRun* run : {&runs.piped, &runs.appended, &runs.emptied}) {
        ASSERT_EQ(run->status, 0) << run->err;
        EXPECT_EQ(run->err, "");
    }
    ASSERT_EQ(runs.piped.out.rfind(" Dmax = ", 0), 0u) << runs.piped.out;
    ASSERT_NE(runs.piped.out.find("V A R D"), std::string::npos) << runs.piped.out;
    ASSERT_TRUE(runs.appended_file.starts_with(earlier)) << runs.appended_file;
    EXPECT_EQ(without_stamp(runs.appended_file.substr(earlier.size())), without_stamp(runs.piped.out));
    EXPECT_EQ(without_stamp(runs.emptied_file), without_stamp(runs.piped.out));
}

// The output file, given with -o or derived from the data file's name.
struct OutputName {
    std::string name;
    std::vector<std::string> arguments;
    std::string output;
};

void PrintTo(const OutputName& c, std::ostream* out) { *out << c.name; }

const OutputName named{"Named", {"-o", "result.out", "sphere.dat"}, "result.out"};
const OutputName derived{"Derived", {"sphere.dat"}, "sphere.out"};

class OutputInAClosedFolder : public ::testing::TestWithParam<OutputName> {};

TEST_P(OutputInAClosedFolder, IsRewrittenInPlaceWhenItsUserMayWriteIt) {
    const OutputName& c = GetParam();
    TempFolder reference;
    write_curve(reference.file("sphere.dat"));
    ASSERT_EQ(run_runvard(reference.path(), c.arguments).status, 0);

    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    write_file(folder.file(c.output), "the output of an earlier run\n");
    open_to_everyone(folder.file(c.output));
    close_to_new_files(folder.path());
    const ino_t inode = status_of(folder.file(c.output)).st_ino;

    const ProgramRun run = run_runvard_with(folder.path(), c.arguments, unprivileged());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test_support::without_line(read_file(folder.file(c.output)), 4),
              test_support::without_line(read_file(reference.file(c.output)), 4));
    EXPECT_EQ(status_of(folder.file(c.output)).st_ino, inode);
    std::vector<std::string> expected{c.output, "sphere.dat"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputInAClosedFolder, ::testing::Values(named, derived),
                         [](const ::testing::TestParamInfo<OutputName>& info) { return info.param.name; });

// An output that cannot be written, and the line that says why.
struct UnwritableOutput {
    std::string name;
    std::string working_folder;  // below the test's folder
    std::vector<std::string> arguments;
    std::string err;
};

void PrintTo(const UnwritableOutput& c, std::ostream* out) { *out << c.name; }

class UnwritableOutputs : public ::testing::TestWithParam<UnwritableOutput> {};

// The folder holds the curve, a file nobody may write, a folder and a folder that takes no new
// file. The refusal comes before the data are searched: no result line is written.
TEST_P(UnwritableOutputs, EndTheRunAtOnceNamingTheCause) {
    const UnwritableOutput& c = GetParam();
    TempFolder folder;
    open_to_everyone(folder.path());
    write_curve(folder.file("sphere.dat"));
    write_file(folder.file("read-only.out"), "kept\n");
    fs::permissions(folder.file("read-only.out"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(folder.file("folder"));
    fs::create_directory(folder.file("closed"));
    close_to_new_files(folder.file("closed"));
    test_support::make_socket(folder.file("socket"));
    const std::vector<std::string> before = files_in(folder.path());

    const ProgramRun run = run_runvard_with(folder.file(c.working_folder), c.arguments, unprivileged());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(files_in(folder.path()), before);
    EXPECT_EQ(files_in(folder.file("closed")), std::vector<std::string>{});
    EXPECT_EQ(read_file(folder.file("read-only.out")), "kept\n");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnwritableOutputs,
    ::testing::Values(
        UnwritableOutput{"MissingFolder", "", {"-o", "missing/x.out", "sphere.dat"},
                         " error: unable to write output file: missing/x.out: the folder \"missing\" does not exist\n"},
        UnwritableOutput{"NewNameInAClosedFolder", "", {"-o", "closed/x.out", "sphere.dat"},
                         " error: unable to write output file: closed/x.out: the folder \"closed\" takes no new file "
                         "(Permission denied)\n"},
        UnwritableOutput{"DerivedNameInAClosedFolder", "closed", {"../sphere.dat"},
                         " error: unable to write output file: sphere.out: the folder \".\" takes no new file "
                         "(Permission denied)\n"},
        UnwritableOutput{"ReadOnlyFile", "", {"-o", "read-only.out", "sphere.dat"},
                         " error: unable to write output file: read-only.out: the file \"read-only.out\" may not be "
                         "written (Permission denied)\n"},
        UnwritableOutput{"Folder", "", {"-o", "folder", "sphere.dat"},
                         " error: unable to write output file: folder: \"folder\" is a folder\n"},
        UnwritableOutput{"Socket", "", {"-o", "socket", "sphere.dat"},
                         " error: unable to write output file: socket: the file \"socket\" cannot be written (No such "
                         "device or address)\n"},
        UnwritableOutput{"DescriptorNotOpen", "", {"-o", "/dev/fd/9", "sphere.dat"},
                         " error: unable to write output file: /dev/fd/9: descriptor 9 of the program is not open\n"}),
    [](const ::testing::TestParamInfo<UnwritableOutput>& info) { return info.param.name; });

TEST(OutputOfAnotherUser, ReplacedByRootKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    write_file(folder.file("sphere.out"), "the output of an earlier run\n");
    ASSERT_EQ(::chown(folder.file("sphere.out").c_str(), test_support::unprivileged_id, test_support::unprivileged_id), 0);

    const ProgramRun run = run_runvard(folder.path(), "sphere.dat");
    ASSERT_EQ(run.status, 0) << run.err;
    const struct stat after = status_of(folder.file("sphere.out"));
    EXPECT_EQ(after.st_uid, test_support::unprivileged_id);
    EXPECT_EQ(after.st_gid, test_support::unprivileged_id);
    EXPECT_NE(read_file(folder.file("sphere.out")).find("V A R D"), std::string::npos);
}

}  // namespace
