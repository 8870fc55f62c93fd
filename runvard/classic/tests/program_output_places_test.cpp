#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/file_permissions.hpp"
#include "test_support/lease_holder.hpp"
#include "test_support/result_places.hpp"
#include "test_support/text_shape.hpp"

// The output file in places where writing it takes care: rewritten in place under a file-size
// limit, on a file system that cannot reserve room or while another run holds its lock, bound
// over its name as a container binds it, carrying an ACL and a note, leased by a file server,
// or new in a folder that shares its new files. A failed run leaves what the file held; a run
// that works leaves the whole output and what went with the file.

namespace {

using namespace runvard_test;
using test_support::earlier_result;

// A curve of 100 points keeps every run short; its output file is about 14 KB.
void write_curve(const std::string& path) { write_sphere_curve(path, 30.0, 100); }

const std::vector<std::string> arguments = {"-o", "res.out", "sphere.dat"};

// The output of a run where nothing is in the way, without its date-time stamp (line 4).
std::string reference_output() {
    TempFolder reference;
    write_curve(reference.file("sphere.dat"));
    const ProgramRun run = run_runvard(reference.path(), arguments);
    if (run.status != 0) return "the reference run failed: " + run.err;
    return test_support::without_line(read_file(reference.file("res.out")), 4);
}

// In a folder that takes no new file the output is written in place: the room for it is
// reserved first, and a limit it would pass ends the run before a byte of the file changes.
TEST(OutputRewrittenInPlace, BeyondAFileSizeLimitLeavesTheEarlierFileAndSaysWhy) {
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    const test_support::RunSettings settings =
        test_support::in_place_under_a_limit(folder.path(), folder.file("res.out"), 10000);

    const ProgramRun run = run_runvard_with(folder.path(), arguments, settings);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              " error: the final run at Dmax failed (the output file could not be completely written: File too "
              "large); no output file res.out\n");
    EXPECT_EQ(read_file(folder.file("res.out")), earlier_result());
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"res.out", "sphere.dat"}));
}

TEST(OutputOnAMountPoint, IsWrittenIntoTheBoundFile) {
    if (!test_support::private_mounts_available()) GTEST_SKIP() << test_support::private_mounts_refusal();
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    const test_support::BoundFile bound(folder.file("res.out"), earlier_result());

    const ProgramRun run = run_runvard_with(folder.path(), arguments, bound.settings());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test_support::without_line(bound.contents(), 4), reference_output());
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"res.out", "sphere.dat"}));
}

TEST(ReplacedOutput, KeepsItsAclAndItsNote) {
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    write_file(folder.file("res.out"), earlier_result());
    if (!test_support::share_with_a_note(folder.file("res.out"))) GTEST_SKIP() << "no attributes on this file system";

    const ProgramRun run = run_runvard(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test_support::without_line(read_file(folder.file("res.out")), 4), reference_output());
    EXPECT_EQ(test_support::lost_sharing(folder.file("res.out")), "");
}

// The file systems that cannot reserve room for a file (ext2, NFSv3, many FUSE file systems):
// the output is written in place all the same.
TEST(OutputRewrittenInPlace, WhereNoRoomCanBeReservedTheWholeOutputIsWritten) {
    const std::string expected = reference_output();
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    test_support::RunSettings settings = test_support::rewritten_in_place(folder.path(), folder.file("res.out"));
    settings.room_reservation_refused = true;

    const ProgramRun run = run_runvard_with(folder.path(), arguments, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test_support::without_line(read_file(folder.file("res.out")), 4), expected);
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"res.out", "sphere.dat"}));
}

TEST(OutputRewrittenInPlace, OnExt2TheWholeOutputIsWritten) {
    const std::string expected = reference_output();
    TempFolder folder;
    test_support::open_to_everyone(folder.path());
    const std::string disk = folder.file("disk");
    const test_support::Ext2Run ext2 = test_support::in_place_on_ext2(
        disk, "res.out", [&] { write_curve(disk + "/sphere.dat"); },
        [&](const test_support::RunSettings& settings) {
            const ProgramRun run = run_runvard_with(disk, arguments, settings);
            if (run.status != 0) return "status " + std::to_string(run.status) + ": " + run.err;
            const std::string written = test_support::without_line(read_file(disk + "/res.out"), 4);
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
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    const test_support::RunSettings settings = test_support::rewritten_in_place(folder.path(), folder.file("res.out"));

    const std::optional<test_support::HeldRun> held = test_support::run_while_held(
        GetParam(), folder.file("res.out"), "res.out", settings,
        [&](const test_support::RunSettings& waiting) { return run_runvard_with(folder.path(), arguments, waiting); });
    if (!held) GTEST_SKIP() << "no leases on this file system";
    EXPECT_EQ(held->run.status, 0) << held->run.err;
    EXPECT_EQ(held->run.err, test_support::wait_message(GetParam(), "res.out"));
    EXPECT_EQ(held->while_held, earlier_result());
    EXPECT_EQ(test_support::without_line(read_file(folder.file("res.out")), 4), expected);
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldOutput,
                         testing::Values(test_support::Holder::another_run, test_support::Holder::file_server),
                         [](const testing::TestParamInfo<test_support::Holder>& holder) {
                             return test_support::as_name(holder.param);
                         });

// A file server holds a read lease on the file for a client's cached copy: the file is written.
TEST(LeasedOutput, IsWritten) {
    const std::string expected = reference_output();
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    write_file(folder.file("res.out"), earlier_result());
    const test_support::LeaseHolder server(folder.file("res.out"));
    if (!server.holds()) GTEST_SKIP() << "no leases on this file system";

    const ProgramRun run = run_runvard(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test_support::without_line(read_file(folder.file("res.out")), 4), expected);
}

// A new output file gets what any new file gets in its folder: here the folder's default ACL
// lets another user write it.
TEST(NewOutput, GetsWhatAnyNewFileGetsInItsFolder) {
    TempFolder folder;
    write_curve(folder.file("sphere.dat"));
    if (!test_support::share_new_files(folder.path())) GTEST_SKIP() << "no ACL on this file system";

    const ProgramRun run = run_runvard(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test_support::permissions_and_acl(folder.file("res.out")),
              test_support::what_a_new_file_gets(folder.path()));
}

}  // namespace
