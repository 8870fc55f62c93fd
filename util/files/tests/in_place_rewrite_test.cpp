#include "in_place_rewrite.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "test_support/file_systems.hpp"
#include "test_support/program_run.hpp"
#include "test_support/result_places.hpp"
#include "util/file_descriptor.hpp"

// Writing new contents into a file in place: the old contents stay whole until the room for
// the new ones is there, and two rewrites of one file never mix.

namespace {

using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

std::string old_lines() {
    std::string text;
    for (int line = 1; line <= 200; ++line) text += "old line " + std::to_string(line) + " of the earlier result\n";
    return text;
}

std::string new_contents(std::size_t size) { return std::string(size - 1, 'n') + "\n"; }

// Fills the disk the file lies on, a block at a time: a single large write that does not fit
// may write nothing at all.
void fill_disk_with(const std::string& filler) {
    const util::FileDescriptor file(::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    const std::string block(1024, 'f');
    while (file.get() >= 0 && ::write(file.get(), block.data(), block.size()) > 0) {
    }
}

// The file-size limit that "ulimit -f" sets, in a child process of the test; the programs
// ignore SIGXFSZ so that the write fails instead of ending them. New contents beyond the limit
// are refused whether they are longer than the old ones or not.
TEST(InPlaceRewrite, NewContentsBeyondAFileSizeLimitLeaveTheOldContents) {
    const TempFolder folder("in_place_rewrite");
    const std::string target = folder.file("result.out");
    for (const rlim_t bound : {rlim_t{9000}, rlim_t{100}}) {
        SCOPED_TRACE(bound);
        write_file(target, old_lines());
        const std::string said = test_support::in_child_process([&] {
            const rlimit limit{bound, bound};
            if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                return std::string("no limit");
            }
            return std::string(std::strerror(util::detail::rewrite_in_place(target, new_contents(bound + 1000))));
        });
        EXPECT_EQ(said, std::strerror(EFBIG));
        EXPECT_EQ(read_file(target), old_lines());
    }
}

// A file system with no room left: a 64 KB tmpfs, mounted in a child's own mount namespace,
// which refuses the reservation, or, where no room can be reserved (the call refused as ext2
// refuses it), the writing beyond the old end.
TEST(InPlaceRewrite, OnAFullDiskTheOldContentsStay) {
    if (!test_support::private_mounts_available()) GTEST_SKIP() << test_support::private_mounts_refusal();
    for (const bool reservation_refused : {false, true}) {
        SCOPED_TRACE(reservation_refused ? "no reservation" : "reservation");
        const TempFolder folder("in_place_rewrite");
        const std::string disk = folder.file("disk");
        ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
        const std::string said = test_support::in_child_process([&] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
                return std::string("no tmpfs");
            }
            const std::string target = disk + "/result.out";
            write_file(target, old_lines());
            fill_disk_with(disk + "/filler");
            if (reservation_refused && !test_support::refuse_room_reservation()) return std::string("no call filter");
            const int code = util::detail::rewrite_in_place(target, new_contents(40000));
            const bool kept = read_file(target) == old_lines();
            return std::string(std::strerror(code)) + (kept ? ", old contents kept" : ", old contents lost");
        });
        EXPECT_EQ(said, std::string(std::strerror(ENOSPC)) + ", old contents kept");
    }
}

// The contents rewritten in a child process of the test, in which the system refuses every
// reservation of room when asked (as ext2, NFSv3 and many FUSE file systems do); the system's
// text for the outcome.
std::string rewritten(const std::string& target, const std::string& contents, bool reservation_refused) {
    return test_support::in_child_process([&] {
        if (reservation_refused && !test_support::refuse_room_reservation()) return std::string("no call filter");
        return std::string(std::strerror(util::detail::rewrite_in_place(target, contents)));
    });
}

// Longer and shorter contents replace the old ones whole, whether the file system reserves room
// for them or the part beyond the old end is written first.
TEST(InPlaceRewrite, ReplacesLongerAndShorterContentsWhole) {
    const TempFolder folder("in_place_rewrite");
    const std::string target = folder.file("result.out");
    for (const bool reservation_refused : {false, true}) {
        SCOPED_TRACE(reservation_refused ? "no reservation" : "reservation");
        write_file(target, old_lines());
        for (const std::size_t size : {std::size_t{30000}, std::size_t{10}, std::size_t{1}, std::size_t{70000}}) {
            SCOPED_TRACE(size);
            EXPECT_EQ(rewritten(target, new_contents(size), reservation_refused), std::strerror(0));
            EXPECT_EQ(read_file(target), new_contents(size));
        }
        EXPECT_EQ(rewritten(target, "", reservation_refused), std::strerror(0));
        EXPECT_EQ(read_file(target), "");
    }
}

TEST(InPlaceRewrite, NeverWritesThroughALinkNorMakesAFile) {
    const TempFolder folder("in_place_rewrite");
    write_file(folder.file("kept"), "kept");
    ASSERT_EQ(::symlink(folder.file("kept").c_str(), folder.file("link").c_str()), 0);
    EXPECT_EQ(util::detail::rewrite_in_place(folder.file("link"), "new"), ELOOP);
    EXPECT_EQ(util::detail::rewrite_in_place(folder.file("none"), "new"), ENOENT);
    EXPECT_EQ(read_file(folder.file("kept")), "kept");
    EXPECT_FALSE(test_support::file_exists(folder.file("none")));
}

// A real ext2 file system, loop-mounted where the machine allows it: the rewrite works, and on
// a full disk it leaves the old contents.
TEST(InPlaceRewrite, OnExt2TheContentsAreWrittenAndAFullDiskLeavesTheOldOnes) {
    const TempFolder folder("in_place_rewrite");
    const std::string disk = folder.file("disk");
    ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
    const test_support::Ext2Run ext2 = test_support::on_new_ext2(disk, 1024, [&] {
        const std::string target = disk + "/result.out";
        write_file(target, old_lines());
        std::string outcome = std::strerror(util::detail::rewrite_in_place(target, new_contents(30000)));
        outcome += read_file(target) == new_contents(30000) ? ", written whole; " : ", not written whole; ";
        fill_disk_with(disk + "/filler");
        outcome += std::strerror(util::detail::rewrite_in_place(target, new_contents(80000)));
        outcome += read_file(target) == new_contents(30000) ? ", old contents kept" : ", old contents lost";
        return outcome;
    });
    if (!ext2.said) GTEST_SKIP() << ext2.unavailable;
    EXPECT_EQ(*ext2.said, std::string(std::strerror(0)) + ", written whole; " + std::strerror(ENOSPC) + ", old contents kept");
}

// While another process holds the file (another run its lock, a file server its lease for a
// client's cached copy), a rewrite waits, leaving the file as it was, and says so once on
// standard error, naming the file, so that a run that seems to hang tells why; when the file
// is given back it writes its whole contents.
class HeldFile : public testing::TestWithParam<test_support::Holder> {};

TEST_P(HeldFile, ARewriteWaitsAndSaysSoOnce) {
    const TempFolder folder("in_place_rewrite");
    const std::string target = folder.file("result.out");
    const std::string told = folder.file("told");
    write_file(target, old_lines());
    test_support::FileHold hold(GetParam(), target);
    if (!hold.taken()) GTEST_SKIP() << "no leases on this file system";
    const std::string message = test_support::wait_message(GetParam(), target);
    // The file is given back once the message is there (or after a minute, so that a rewrite
    // that never tells fails the test rather than hanging it).
    std::string while_held;
    std::thread other([&] {
        for (int tries = 0; tries < 3000 && read_file(told).find(message) == std::string::npos; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        while_held = read_file(target);
        hold.release();
    });
    const std::string said = test_support::in_child_process([&] {
        const util::FileDescriptor error_file(::open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        if (error_file.get() < 0 || ::dup2(error_file.get(), STDERR_FILENO) < 0) return std::string("no error file");
        return std::string(std::strerror(util::detail::rewrite_in_place(target, new_contents(100))));
    });
    other.join();
    EXPECT_EQ(said, std::strerror(0));
    EXPECT_EQ(read_file(told), message);
    EXPECT_EQ(while_held, old_lines());
    EXPECT_EQ(read_file(target), new_contents(100));
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldFile,
                         testing::Values(test_support::Holder::another_run, test_support::Holder::file_server),
                         [](const testing::TestParamInfo<test_support::Holder>& holder) {
                             return test_support::as_name(holder.param);
                         });

}  // namespace
