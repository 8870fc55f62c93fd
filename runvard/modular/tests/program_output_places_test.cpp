#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/file_permissions.hpp"
#include "test_support/lease_holder.hpp"
#include "test_support/result_places.hpp"
#include "test_support/sphere_curve.hpp"
#include "test_support/text_shape.hpp"

// The output file in places where writing it takes care: rewritten in place under a file-size
// limit, on a file system that cannot reserve room or while another run holds its lock, bound
// over its name as a container binds it, carrying an ACL and a note, leased by a file server,
// or new in a folder that shares its new files. A failed run leaves what the file held; a run
// that works leaves the whole output and what went with the file.

namespace runvard_modular_test {
namespace {

using test_support::earlier_result;
using test_support::ProgramRun;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

// A curve of 60 points keeps the search short; its output file is about 10 KB.
void write_curve(const std::string& path) { test_support::write_sphere_curve(path, 20.0, 60); }
const std::vector<std::string> arguments = {"-r", std::to_string(std::sqrt(0.6) * 20.0), "-o", "res.out", "d.dat"};

// The output file's date-time stamp is its third line.
std::string without_stamp(const std::string& text) { return test_support::without_line(text, 3); }

// The output of a run where nothing is in the way, without its stamp.
std::string reference_output() {
    TempFolder reference("runvard_modular");
    write_curve(reference.file("d.dat"));
    const ProgramRun run = run_runvard(reference.path(), arguments);
    if (run.status != 0) return "the reference run failed: " + run.err;
    return without_stamp(read_file(reference.file("res.out")));
}

// In a folder that takes no new file the output is written in place: the room for it is
// reserved first, and a limit it would pass ends the run before a byte of the file changes.
TEST(OutputRewrittenInPlace, BeyondAFileSizeLimitLeavesTheEarlierFileAndSaysWhy) {
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    const test_support::RunSettings settings =
        test_support::in_place_under_a_limit(folder.path(), folder.file("res.out"), 5000);

    const ProgramRun run = run_runvard_with(folder.path(), arguments, settings);
    EXPECT_EQ(run.status, EFBIG);
    EXPECT_EQ(run.err, " error: cannot write the output file \"res.out\": " + std::string(std::strerror(EFBIG)) + "\n");
    EXPECT_EQ(read_file(folder.file("res.out")), earlier_result());
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"d.dat", "res.out"}));
}

TEST(OutputOnAMountPoint, IsWrittenIntoTheBoundFile) {
    if (!test_support::private_mounts_available()) GTEST_SKIP() << test_support::private_mounts_refusal();
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    const test_support::BoundFile bound(folder.file("res.out"), earlier_result());

    const ProgramRun run = run_runvard_with(folder.path(), arguments, bound.settings());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(without_stamp(bound.contents()), reference_output());
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"d.dat", "res.out"}));
}

TEST(ReplacedOutput, KeepsItsAclAndItsNote) {
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    write_file(folder.file("res.out"), earlier_result());
    if (!test_support::share_with_a_note(folder.file("res.out"))) GTEST_SKIP() << "no attributes on this file system";

    const ProgramRun run = run_runvard(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(without_stamp(read_file(folder.file("res.out"))), reference_output());
    EXPECT_EQ(test_support::lost_sharing(folder.file("res.out")), "");
}

// The file systems that cannot reserve room for a file (ext2, NFSv3, many FUSE file systems):
// the output is written in place all the same.
TEST(OutputRewrittenInPlace, WhereNoRoomCanBeReservedTheWholeOutputIsWritten) {
    const std::string expected = reference_output();
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    test_support::RunSettings settings = test_support::rewritten_in_place(folder.path(), folder.file("res.out"));
    settings.room_reservation_refused = true;

    const ProgramRun run = run_runvard_with(folder.path(), arguments, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(without_stamp(read_file(folder.file("res.out"))), expected);
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"d.dat", "res.out"}));
}

TEST(OutputRewrittenInPlace, OnExt2TheWholeOutputIsWritten) {
    const std::string expected = reference_output();
    TempFolder folder("runvard_modular");
    test_support::open_to_everyone(folder.path());
    const std::string disk = folder.file("disk");
    const test_support::Ext2Run ext2 = test_support::in_place_on_ext2(
        disk, "res.out", [&] { write_curve(disk + "/d.dat"); },
        [&](const test_support::RunSettings& settings) {
            const ProgramRun run = run_runvard_with(disk, arguments, settings);
            if (run.status != 0) return "status " + std::to_string(run.status) + ": " + run.err;
            const std::string written = without_stamp(read_file(disk + "/res.out"));
            return written == expected ? std::string() : "another output: " + written;
        });
    if (!ext2.said) GTEST_SKIP() << ext2.unavailable;
    EXPECT_EQ(*ext2.said, "");
}

// Another process holds the file: another run that rewrites it holds its lock, or a file server
// its lease for a client's cached copy. This run waits, says once that it waits, naming the
// file, leaves the file as it was meanwhile, and writes its whole output once the file is given
// back, so that the file never holds the pieces of two runs.
class HeldOutput : public testing::TestWithParam<test_support::Holder> {};

TEST_P(HeldOutput, AWaitIsToldOnce) {
    const std::string expected = reference_output();
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    const test_support::RunSettings settings = test_support::rewritten_in_place(folder.path(), folder.file("res.out"));

    const std::optional<test_support::HeldRun> held = test_support::run_while_held(
        GetParam(), folder.file("res.out"), "res.out", settings,
        [&](const test_support::RunSettings& waiting) { return run_runvard_with(folder.path(), arguments, waiting); });
    if (!held) GTEST_SKIP() << "no leases on this file system";
    EXPECT_EQ(held->run.status, 0) << held->run.err;
    EXPECT_EQ(held->run.err, test_support::wait_message(GetParam(), "res.out"));
    EXPECT_EQ(held->while_held, earlier_result());
    EXPECT_EQ(without_stamp(read_file(folder.file("res.out"))), expected);
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldOutput,
                         testing::Values(test_support::Holder::another_run, test_support::Holder::file_server),
                         [](const testing::TestParamInfo<test_support::Holder>& holder) {
                             return test_support::as_name(holder.param);
                         });

// A file server holds a read lease on the file for a client's cached copy: the file is written.
TEST(LeasedOutput, IsWritten) {
    const std::string expected = reference_output();
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    write_file(folder.file("res.out"), earlier_result());
    const test_support::LeaseHolder server(folder.file("res.out"));
    if (!server.holds()) GTEST_SKIP() << "no leases on this file system";

    const ProgramRun run = run_runvard(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(without_stamp(read_file(folder.file("res.out"))), expected);
}

// A new output file gets what any new file gets in its folder: here the folder's default ACL
// lets another user write it.
TEST(NewOutput, GetsWhatAnyNewFileGetsInItsFolder) {
    TempFolder folder("runvard_modular");
    write_curve(folder.file("d.dat"));
    if (!test_support::share_new_files(folder.path())) GTEST_SKIP() << "no ACL on this file system";

    const ProgramRun run = run_runvard(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test_support::permissions_and_acl(folder.file("res.out")),
              test_support::what_a_new_file_gets(folder.path()));
}

}  // namespace
}  // namespace runvard_modular_test
