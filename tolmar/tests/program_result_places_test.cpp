#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/file_permissions.hpp"
#include "test_support/lease_holder.hpp"
#include "test_support/result_places.hpp"
#include "two_spheres.hpp"

// The result file in places where writing it takes care: rewritten in place under a file-size
// limit, on a file system that cannot reserve room or while another run holds its lock, bound
// over its name as a container binds it, carrying an ACL and a note, leased by a file server,
// or new in a folder that shares its new files. A failed run leaves what the file held; a run
// that works leaves the whole table and what went with the file.

namespace {

using namespace tolmar_test;
using test_support::earlier_result;

const std::string both_rows = table_header + s20_row() + s50_row();
const std::vector<std::string> arguments = {"-o", "res.txt", "s20.dat", "s50.dat"};

class ResultFilePlaces : public TwoSphereFiles {};

// In a folder that takes no new file the table is written in place. Shorter than the earlier
// file but longer than the limit, it is refused before a byte of the file changes.
TEST_F(ResultFilePlaces, BeyondAFileSizeLimitTheEarlierFileStaysAndTheCauseIsNamed) {
    const test_support::RunSettings settings =
        test_support::in_place_under_a_limit(folder.path(), folder.file("res.txt"), 100);

    const ProgramRun run = run_tolmar_with(folder.path(), arguments, settings);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Error: res.txt: cannot write the results: File too large\n");
    EXPECT_EQ(read_file(folder.file("res.txt")), earlier_result());
    EXPECT_EQ(test_support::files_in(folder.path()), (std::vector<std::string>{"res.txt", "s20.dat", "s50.dat"}));
}

TEST_F(ResultFilePlaces, OnAMountPointTheBoundFileTakesTheTable) {
    if (!test_support::private_mounts_available()) GTEST_SKIP() << test_support::private_mounts_refusal();
    const test_support::BoundFile bound(folder.file("res.txt"), earlier_result());

    const ProgramRun run = run_tolmar_with(folder.path(), arguments, bound.settings());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(bound.contents(), both_rows);
    EXPECT_EQ(test_support::files_in(folder.path()), (std::vector<std::string>{"res.txt", "s20.dat", "s50.dat"}));
}

// Where /proc is not mounted (a chroot, a small container) /dev/fd and /dev/stdout still name
// the program's own descriptors, though they lead nowhere.
TEST_F(ResultFilePlaces, WithoutProcADescriptorNameIsTheProgramsOwnDescriptor) {
    if (!test_support::private_mounts_available()) GTEST_SKIP() << test_support::private_mounts_refusal();
    if (test_support::sanitized_build) GTEST_SKIP() << "the sanitizers' leak check needs /proc";
    test_support::RunSettings settings;
    settings.without_proc = true;
    for (const std::string name : {"/dev/fd/1", "/proc/self/fd/1"}) {
        const ProgramRun run = run_tolmar_with(folder.path(), {"-o", name, "s20.dat", "s50.dat"}, settings);
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, both_rows) << name;
    }
    EXPECT_EQ(test_support::files_in(folder.path()), (std::vector<std::string>{"s20.dat", "s50.dat"}));
}

TEST_F(ResultFilePlaces, AReplacedFileKeepsItsAclAndItsNote) {
    write_file(folder.file("res.txt"), earlier_result());
    if (!test_support::share_with_a_note(folder.file("res.txt"))) GTEST_SKIP() << "no attributes on this file system";

    const ProgramRun run = run_tolmar(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(folder.file("res.txt")), both_rows);
    EXPECT_EQ(test_support::lost_sharing(folder.file("res.txt")), "");
}

// The file systems that cannot reserve room for a file (ext2, NFSv3, many FUSE file systems):
// the table is written in place all the same.
TEST_F(ResultFilePlaces, WhereNoRoomCanBeReservedTheWholeTableIsWritten) {
    test_support::RunSettings settings = test_support::rewritten_in_place(folder.path(), folder.file("res.txt"));
    settings.room_reservation_refused = true;

    const ProgramRun run = run_tolmar_with(folder.path(), arguments, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(folder.file("res.txt")), both_rows);
    EXPECT_EQ(test_support::files_in(folder.path()), (std::vector<std::string>{"res.txt", "s20.dat", "s50.dat"}));
}

TEST_F(ResultFilePlaces, OnExt2TheWholeTableIsWritten) {
    test_support::open_to_everyone(folder.path());
    const std::string disk = folder.file("disk");
    const test_support::Ext2Run ext2 = test_support::in_place_on_ext2(
        disk, "res.txt",
        [&] {
            for (const char* name : {"s20.dat", "s50.dat"}) write_file(disk + "/" + name, read_file(folder.file(name)));
        },
        [&](const test_support::RunSettings& settings) {
            const ProgramRun run = run_tolmar_with(disk, arguments, settings);
            if (run.status != 0) return "status " + std::to_string(run.status) + ": " + run.err;
            const std::string written = read_file(disk + "/res.txt");
            return written == both_rows ? std::string() : "another table: " + written;
        });
    if (!ext2.said) GTEST_SKIP() << ext2.unavailable;
    EXPECT_EQ(*ext2.said, "");
}

// Another process holds the file: another run that rewrites it holds its lock, or a file server
// its lease for a client's cached copy. This run waits, says once that it waits, naming the
// file, leaves the file as it was meanwhile, and writes its whole output once the file is given
// back, so that the file never holds the pieces of two runs.
class HeldResultFile : public ResultFilePlaces, public testing::WithParamInterface<test_support::Holder> {};

TEST_P(HeldResultFile, AWaitIsToldOnce) {
    const test_support::RunSettings settings = test_support::rewritten_in_place(folder.path(), folder.file("res.txt"));

    const std::optional<test_support::HeldRun> held = test_support::run_while_held(
        GetParam(), folder.file("res.txt"), "res.txt", settings,
        [&](const test_support::RunSettings& waiting) { return run_tolmar_with(folder.path(), arguments, waiting); });
    if (!held) GTEST_SKIP() << "no leases on this file system";
    EXPECT_EQ(held->run.status, 0) << held->run.err;
    EXPECT_EQ(held->run.err, test_support::wait_message(GetParam(), "res.txt"));
    EXPECT_EQ(held->while_held, earlier_result());
    EXPECT_EQ(read_file(folder.file("res.txt")), both_rows);
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldResultFile,
                         testing::Values(test_support::Holder::another_run, test_support::Holder::file_server),
                         [](const testing::TestParamInfo<test_support::Holder>& holder) {
                             return test_support::as_name(holder.param);
                         });

// A file server holds a read lease on the file for a client's cached copy: the file is written.
TEST_F(ResultFilePlaces, ALeasedFileIsWritten) {
    write_file(folder.file("res.txt"), earlier_result());
    const test_support::LeaseHolder server(folder.file("res.txt"));
    if (!server.holds()) GTEST_SKIP() << "no leases on this file system";

    const ProgramRun run = run_tolmar(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(folder.file("res.txt")), both_rows);
}

// A new result file gets what any new file gets in its folder: here the folder's default ACL
// lets another user write it.
TEST_F(ResultFilePlaces, ANewFileGetsWhatAnyNewFileGetsInItsFolder) {
    if (!test_support::share_new_files(folder.path())) GTEST_SKIP() << "no ACL on this file system";

    const ProgramRun run = run_tolmar(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test_support::permissions_and_acl(folder.file("res.txt")),
              test_support::what_a_new_file_gets(folder.path()));
}

}  // namespace
