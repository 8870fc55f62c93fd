#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support/program_run.hpp"
#include "util/safe_output.hpp"

// A replaced file is on the disk before it takes the old one's place, and its folder after: a
// machine that stops right after a run shows the old file or the whole new one.

namespace {

struct Sync {
    std::string file;      // the name of the synced file
    std::string contents;  // what it held when synced
    std::string target;    // what the name being written held then
};

// The syncs of the running test, seen through this program's own fsync below.
std::vector<Sync>* syncs = nullptr;
std::string watched_target;

std::string name_of(int descriptor) {
    char name[4096] = {};
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), name, sizeof name - 1);
    return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

// Every fsync of the library reaches this one, linked into the test program before the C library.
extern "C" int fsync(int descriptor) {
    if (syncs != nullptr) {
        const std::string name = name_of(descriptor);
        syncs->push_back({name, test_support::read_file(name), test_support::read_file(watched_target)});
    }
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

namespace {

TEST(ReplacementSync, TheNewFileBeforeTheRenameAndItsFolderAfter) {
    const test_support::TempFolder folder("replacement_sync");
    watched_target = folder.file("result.out");
    test_support::write_file(watched_target, "old");
    std::vector<Sync> seen;
    {
        util::ReplacementFile file(watched_target);
        ASSERT_EQ(file.error(), 0);
        std::fputs("new", file.stream());
        syncs = &seen;
        EXPECT_EQ(file.commit(), 0);
        syncs = nullptr;
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].file.starts_with(folder.file(".sas-new-"))) << seen[0].file;
    EXPECT_EQ(seen[0].contents, "new");
    EXPECT_EQ(seen[0].target, "old");
    EXPECT_EQ(seen[1].file, folder.path());
    EXPECT_EQ(seen[1].target, "new");
}

}  // namespace
