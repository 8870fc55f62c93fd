// Where the modular runvard's output file goes: through the run's own standard output when its
// name leads there, in place when its folder takes no new file, and nowhere, at once and before
// the search, when it cannot be written at all. The runs that permissions must stop run as
// "nobody".

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/file_permissions.hpp"
#include "test_support/program_run.hpp"
#include "test_support/result_places.hpp"
#include "test_support/sphere_curve.hpp"
#include "test_support/text_shape.hpp"

namespace runvard_modular_test {
namespace {

using test_support::ProgramRun;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;
namespace fs = std::filesystem;
using test_support::close_to_new_files;
using test_support::open_to_everyone;
using test_support::status_of;
using test_support::unprivileged;

// A curve of 60 points keeps the search short.
void write_curve(const std::string& path) { test_support::write_sphere_curve(path, 20.0, 60); }
const std::string rg20 = std::to_string(std::sqrt(0.6) * 20.0);

// The output file's date-time stamp is its third line, also on standard output, where the
// two result lines follow the file.
std::string without_stamp(const std::string& text) { return test_support::without_line(text, 3); }

// -o /dev/stdout: ">> log" keeps what the log held, and "> file" gets what a pipe gets.
TEST(OutputThroughStandardOutput, TakesWhatAPipeGetsAndKeepsWhatTheFileHeld) {
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    const std::string earlier = "a line the file held before\n";
    const test_support::StandardOutputWays runs = test_support::run_with_standard_output_three_ways(
        RUNVARD_PROGRAM, folder.path(), {"runvard", "-r", rg20, "-o", "/dev/stdout", "d.dat"}, earlier);
    for (const ProgramRun* run : {&runs.piped, &runs.appended, &runs.emptied}) {
        ASSERT_EQ(run->status, 0) << run->err;
        EXPECT_EQ(run->err, "");
    }
    ASSERT_NE(runs.piped.out.find("V A R D"), std::string::npos) << runs.piped.out;
    ASSERT_NE(runs.piped.out.find("\n dmax:"), std::string::npos) << runs.piped.out;
    ASSERT_TRUE(runs.appended_file.starts_with(earlier)) << runs.appended_file;
    EXPECT_EQ(without_stamp(runs.appended_file.substr(earlier.size())), without_stamp(runs.piped.out));
    EXPECT_EQ(without_stamp(runs.emptied_file), without_stamp(runs.piped.out));
}

TEST(OutputInAClosedFolder, IsRewrittenInPlaceWhenItsUserMayWriteIt) {
    TempFolder reference("runvard_modular");
    write_curve(reference.file("d.dat"));
    ASSERT_EQ(run_runvard(reference.path(), {"-r", rg20, "-o", "o.out", "d.dat"}).status, 0);

    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    write_file(folder.file("o.out"), "the output of an earlier run\n");
    open_to_everyone(folder.file("o.out"));
    close_to_new_files(folder.path());
    const ino_t inode = status_of(folder.file("o.out")).st_ino;

    const ProgramRun run = run_runvard_with(folder.path(), {"-r", rg20, "-o", "o.out", "d.dat"}, unprivileged());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(without_stamp(read_file(folder.file("o.out"))), without_stamp(read_file(reference.file("o.out"))));
    EXPECT_EQ(status_of(folder.file("o.out")).st_ino, inode);
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"d.dat", "o.out"}));
}

// An output that cannot be written, and the line that says why. (A missing folder and a folder
// as the output are among the command-line refusals.)
struct UnwritableOutput {
    const char* name;
    std::string output;
    std::string err;
};

void PrintTo(const UnwritableOutput& c, std::ostream* out) { *out << c.name; }

class UnwritableOutputs : public testing::TestWithParam<UnwritableOutput> {};

// The folder holds the curve, a file nobody may write and a folder that takes no new file. The
// refusal comes before the search: no result line is written.
TEST_P(UnwritableOutputs, EndTheRunAtOnceNamingTheCause) {
    const UnwritableOutput& c = GetParam();
    TempFolder folder("runvard_modular");
    open_to_everyone(folder.path());
    write_curve(folder.file("d.dat"));
    write_file(folder.file("read-only.out"), "kept\n");
    fs::permissions(folder.file("read-only.out"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(folder.file("closed"));
    close_to_new_files(folder.file("closed"));
    test_support::make_socket(folder.file("socket"));

    const ProgramRun run = run_runvard_with(folder.path(), {"-r", rg20, "-o", c.output, "d.dat"}, unprivileged());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"closed", "d.dat", "read-only.out", "socket"}));
    EXPECT_EQ(files_in(folder.file("closed")), std::vector<std::string>{});
    EXPECT_EQ(read_file(folder.file("read-only.out")), "kept\n");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnwritableOutputs,
    testing::Values(UnwritableOutput{"NewNameInAClosedFolder", "closed/o.out",
                                     " error: unable to write output file: closed/o.out: the folder \"closed\" takes no "
                                     "new file (Permission denied)\n"},
                    UnwritableOutput{"ReadOnlyFile", "read-only.out",
                                     " error: unable to write output file: read-only.out: the file \"read-only.out\" "
                                     "may not be written (Permission denied)\n"},
                    UnwritableOutput{"Socket", "socket",
                                     " error: unable to write output file: socket: the file \"socket\" cannot be "
                                     "written (No such device or address)\n"},
                    UnwritableOutput{"DescriptorNotOpen", "/dev/fd/9",
                                     " error: unable to write output file: /dev/fd/9: descriptor 9 of the program is "
                                     "not open\n"}),
    [](const testing::TestParamInfo<UnwritableOutput>& info) { return std::string(info.param.name); });

TEST(OutputOfAnotherUser, ReplacedByRootKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    write_file(folder.file("o.out"), "the output of an earlier run\n");
    ASSERT_EQ(::chown(folder.file("o.out").c_str(), test_support::unprivileged_id, test_support::unprivileged_id), 0);

    const ProgramRun run = run_runvard(folder.path(), {"-r", rg20, "-o", "o.out", "d.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    const struct stat after = status_of(folder.file("o.out"));
    EXPECT_EQ(after.st_uid, test_support::unprivileged_id);
    EXPECT_EQ(after.st_gid, test_support::unprivileged_id);
    EXPECT_NE(read_file(folder.file("o.out")).find("V A R D"), std::string::npos);
}

}  // namespace
}  // namespace runvard_modular_test
