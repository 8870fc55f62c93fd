#include "util/safe_output.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class SafeOutput : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return folder_ / name; }
    static std::string bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static void create(const fs::path& file, const std::string& contents) {
        std::ofstream(file, std::ios::binary) << contents;
    }
    // Every entry of the folder, so that a test sees a new file left behind.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    void SetUp() override { fs::create_directories(folder_); }
    void TearDown() override { fs::remove_all(folder_); }

private:
    fs::path folder_ = fs::temp_directory_path() / ("safe_output_test_" + std::to_string(::getpid()));
};

TEST_F(SafeOutput, ReplacementShowsTheOldFileUntilCommitThenTheWholeNewOne) {
    create(path("out"), "old contents\n");
    {
        util::ReplacementFile file(path("out").string());
        ASSERT_EQ(file.error(), 0);
        std::fputs("new", file.stream());
        std::fflush(file.stream());
        EXPECT_EQ(bytes(path("out")), "old contents\n");
        EXPECT_EQ(file.commit(), 0);
    }
    EXPECT_EQ(bytes(path("out")), "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeOutput, UncommittedReplacementLeavesTheTargetAndNoNewFile) {
    create(path("out"), "old");
    {
        util::ReplacementFile file(path("out").string());
        ASSERT_EQ(file.error(), 0);
        std::fputs("half of a failed run", file.stream());
    }
    EXPECT_EQ(bytes(path("out")), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeOutput, ReplacementKeepsTheTargetsPermissionsAndReplacesALinkNotItsTarget) {
    create(path("kept"), "kept");
    fs::create_symlink(path("kept"), path("link"));
    create(path("private"), "old");
    ::chmod(path("private").c_str(), 0600);
    for (const char* name : {"link", "private"}) {
        util::ReplacementFile file(path(name).string());
        ASSERT_EQ(file.error(), 0);
        std::fputs("new", file.stream());
        ASSERT_EQ(file.commit(), 0);
    }
    EXPECT_EQ(bytes(path("kept")), "kept");
    EXPECT_FALSE(fs::is_symlink(path("link")));
    EXPECT_EQ(bytes(path("link")), "new");
    struct stat status {};
    ASSERT_EQ(::stat(path("private").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(SafeOutput, ReplacementOfAFolderOrInAMissingFolderFailsAtOnce) {
    fs::create_directory(path("folder"));
    EXPECT_EQ(util::ReplacementFile(path("folder").string()).error(), EISDIR);
    EXPECT_EQ(util::ReplacementFile(path("none/out").string()).error(), ENOENT);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeOutput, FailedCommitIsReportedAndLeavesNoNewFile) {
    util::ReplacementFile file(path("out").string());
    ASSERT_EQ(file.error(), 0);
    std::fputs("new", file.stream());
    // The target became a folder meanwhile: the move fails and the folder stays as it is.
    fs::create_directory(path("out"));
    EXPECT_EQ(file.commit(), EISDIR);
    EXPECT_TRUE(fs::is_directory(path("out")));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeOutput, DevicesAndDescriptorsOfTheProcessAreWrittenInPlace) {
    {
        util::ReplacementFile null_device("/dev/null");
        ASSERT_EQ(null_device.error(), 0);
        std::fputs("discarded", null_device.stream());
        EXPECT_EQ(null_device.commit(), 0);
    }
    struct stat status {};
    ASSERT_EQ(::lstat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));

    // A name that leads to a descriptor of the process (as /dev/stdout does) writes to what the
    // descriptor is open on, and stays a link.
    util::OwnedStream sink(std::fopen(path("sink").c_str(), "wb"));
    ASSERT_TRUE(sink);
    fs::create_symlink("/proc/self/fd/" + std::to_string(::fileno(sink.get())), path("out"));
    {
        util::ReplacementFile file(path("out").string());
        ASSERT_EQ(file.error(), 0);
        std::fputs("through the descriptor", file.stream());
        EXPECT_EQ(file.commit(), 0);
    }
    EXPECT_TRUE(fs::is_symlink(path("out")));
    EXPECT_EQ(bytes(path("sink")), "through the descriptor");
}

TEST_F(SafeOutput, ScratchFileRefusesAPlantedLinkAndWritesAPlainName) {
    create(path("victim"), "precious");
    fs::create_symlink(path("victim"), path("scratch.tmp"));
    errno = 0;
    EXPECT_FALSE(util::open_scratch_file(path("scratch.tmp").string(), "wb"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(util::open_scratch_file(path("scratch.tmp").string(), "ab"));
    EXPECT_EQ(bytes(path("victim")), "precious");

    create(path("plain.tmp"), "long old contents");
    {
        util::OwnedStream file = util::open_scratch_file(path("plain.tmp").string(), "wb");
        ASSERT_TRUE(file);
        std::fputs("new", file.get());
    }
    EXPECT_EQ(bytes(path("plain.tmp")), "new");
    {
        util::OwnedStream file = util::open_scratch_file(path("plain.tmp").string(), "ab");
        ASSERT_TRUE(file);
        std::fputs("+", file.get());
    }
    EXPECT_EQ(bytes(path("plain.tmp")), "new+");
}

}  // namespace
