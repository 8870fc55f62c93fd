/*
 * Checks the output path of the program: a util::ReplacementFile is built on a name, its stream()
 * takes the new contents, and commit() makes them the file's contents. error(),
 * holds_whole_contents() and util::examine_output report failures and the route chosen for a name.
 * Each test works in a folder the SafeOutput fixture makes per process and removes afterwards, and
 * counts that folder's entries to catch a file left behind. Tests in which permissions must hold
 * open the folder to everyone and run their checks through in_unprivileged_process; the owner
 * tests also need root.
 */
#include "util/safe_output.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "test_support/file_permissions.hpp"
#include "test_support/program_run.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder whose name carries the process id, removed again after the test.
class SafeOutput : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return folder_ / name; }
    // Reads the whole file as raw bytes; a missing file reads as empty, since the unopened stream
    // yields nothing.
    static std::string bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Writes the contents with no newline translation, emptying any existing file first.
    static void create(const fs::path& file, const std::string& contents) {
        std::ofstream(file, std::ios::binary) << contents;
    }
    // Every entry of the folder, so that a test sees a new file left behind.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    // Lets the unprivileged user of in_unprivileged_process() into the test's folder.
    void open_to_everyone() const { test_support::open_to_everyone(folder_.string()); }

    void SetUp() override { fs::create_directories(folder_); }
    // Gives the owner back every right on "closed" before removal, so that remove_all can empty it
    // after a test closed it to new files; the error code keeps a test without that folder from
    // throwing.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(path("closed"), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_);
    }

private:
    fs::path folder_ = fs::temp_directory_path() / ("safe_output_test_" + std::to_string(::getpid()));
};

TEST_F(SafeOutput, ReplacementShowsTheOldFileUntilCommitThenTheWholeNewOne) {
    create(path("out"), "old contents\n");
    {
        util::ReplacementFile file(path("out").string());
        ASSERT_EQ(file.error(), 0);
        std::fputs("new", file.stream());
        // Flushing pushes "new" out of the stream's buffer, so the old contents still read back
        // show the bytes went elsewhere, not that they were still buffered.
        std::fflush(file.stream());
        EXPECT_EQ(bytes(path("out")), "old contents\n");
        EXPECT_EQ(file.commit(), 0);
    }
    EXPECT_EQ(bytes(path("out")), "new");
    // One entry: the file holding the new contents took the name and was not left beside it.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeOutput, UncommittedReplacementLeavesTheTargetAndNoNewFile) {
    create(path("out"), "old");
    {
        util::ReplacementFile file(path("out").string());
        ASSERT_EQ(file.error(), 0);
        // The file is destroyed without commit(), so the partial write must vanish with it.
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
    // For "link" the link itself gives way to a regular file while "kept" is untouched; for
    // "private" the new file keeps mode 0600.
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
    // Neither failure leaves a file behind: the folder is the only entry.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeOutput, FailedCommitIsReportedAndLeavesNoNewFile) {
    // The name holds nothing yet, so this is the replace route.
    util::ReplacementFile file(path("out").string());
    ASSERT_EQ(file.error(), 0);
    std::fputs("new", file.stream());
    // The target became a folder meanwhile: the move fails and the folder stays as it is.
    fs::create_directory(path("out"));
    EXPECT_EQ(file.commit(), EISDIR);
    EXPECT_TRUE(fs::is_directory(path("out")));
    // The single entry is the folder, so no file with the new contents remains after the failed
    // commit.
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeOutput, DevicesAreWrittenInPlace) {
    util::ReplacementFile null_device("/dev/null");
    ASSERT_EQ(null_device.error(), 0);
    // This route does not hold whole contents, and lstat below shows /dev/null is still a
    // character device, not a replaced regular file.
    EXPECT_FALSE(null_device.holds_whole_contents());
    std::fputs("discarded", null_device.stream());
    EXPECT_EQ(null_device.commit(), 0);
    struct stat status {};
    ASSERT_EQ(::lstat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A name that leads to a descriptor of the process (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or
// a link to one) is written through that descriptor at its offset, never opened anew: an
// appending descriptor keeps what the file held, and records written through the descriptor
// before and after land in the order written, as on a pipe.
TEST_F(SafeOutput, DescriptorsOfTheProcessAreWrittenThroughAtTheirOffset) {
    create(path("log"), "earlier\n");
    const int appending = ::open(path("log").c_str(), O_WRONLY | O_APPEND);
    const int emptied = ::open(path("sink").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(appending, 0);
    ASSERT_GE(emptied, 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(emptied), path("link"));
    const std::vector<std::pair<std::string, int>> names = {{"/dev/fd/" + std::to_string(appending), appending},
                                                            {"/proc/self/fd/" + std::to_string(emptied), emptied},
                                                            {path("link").string(), emptied}};
    for (const auto& [name, descriptor] : names) {
        SCOPED_TRACE(name);
        // Each round writes "before " through the descriptor, the stream writes "records ", then
        // "after\n" follows; the three land in that order only if the stream wrote at the
        // descriptor's own offset.
        ASSERT_EQ(::write(descriptor, "before ", 7), 7);
        util::ReplacementFile file(name);
        ASSERT_EQ(file.error(), 0);
        EXPECT_FALSE(file.holds_whole_contents());
        std::fputs("records ", file.stream());
        EXPECT_EQ(file.commit(), 0);
        ASSERT_EQ(::write(descriptor, "after\n", 6), 6);
    }
    ::close(appending);
    ::close(emptied);
    EXPECT_EQ(bytes(path("log")), "earlier\nbefore records after\n");
    // "log" keeps "earlier\n" because its descriptor appends; "sink" is reached twice, through
    // /proc/self/fd and through the link, so it holds two lines.
    EXPECT_EQ(bytes(path("sink")), "before records after\nbefore records after\n");
    // The link survives because writing went through the descriptor instead of replacing the name.
    EXPECT_TRUE(fs::is_symlink(path("link")));
}

TEST_F(SafeOutput, DescriptorOpenOnlyForReadingIsRefused) {
    create(path("input"), "data");
    const int reading = ::open(path("input").c_str(), O_RDONLY);
    ASSERT_GE(reading, 0);
    const std::string name = "/dev/fd/" + std::to_string(reading);
    // The check and the constructor both refuse with EBADF, and the file behind the descriptor
    // stays as it was.
    const util::OutputTarget target = util::examine_output(name);
    EXPECT_EQ(target.error, EBADF);
    EXPECT_EQ(target.cause, "descriptor " + std::to_string(reading) + " of the program is not open for writing");
    EXPECT_EQ(util::ReplacementFile(name).error(), EBADF);
    ::close(reading);
    EXPECT_EQ(bytes(path("input")), "data");
}

// What the check before a run says of a name: the route it will take, or the cause that names
// the file or the folder. Run without root's powers, so that permissions hold.
TEST_F(SafeOutput, CheckBeforeARunNamesTheRouteOrTheCause) {
    open_to_everyone();
    fs::create_directory(path("folder"));
    fs::create_directory(path("closed"));
    create(path("closed/writable"), "old");
    create(path("read_only"), "old");
    fs::permissions(path("closed/writable"), fs::perms::all);
    fs::permissions(path("read_only"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    test_support::close_to_new_files(path("closed"));
    struct Case {
        std::string name;
        int error;
        std::string cause;
        util::OutputRoute route;
    };
    // path("") ends in a separator, so its parent_path is the test folder itself, the prefix every
    // cause quotes.
    const std::string folder = path("").parent_path().string();
    // "closed/writable" may be written but its folder takes no new file, so its route is rewrite;
    // "new" is the only other name expected to pass, by replacement.
    const std::vector<Case> cases = {
        {"new", 0, "", util::OutputRoute::replace},
        {"closed/writable", 0, "", util::OutputRoute::rewrite},
        {"none/out", ENOENT, "the folder \"" + folder + "/none\" does not exist", util::OutputRoute::replace},
        {"folder", EISDIR, "\"" + folder + "/folder\" is a folder", util::OutputRoute::replace},
        {"closed/new", EACCES, "the folder \"" + folder + "/closed\" takes no new file (Permission denied)",
         util::OutputRoute::replace},
        {"read_only", EACCES, "the file \"" + folder + "/read_only\" may not be written (Permission denied)",
         util::OutputRoute::replace},
    };
    const std::string failures = test_support::in_unprivileged_process([&] {
        std::string said;
        for (const Case& c : cases) {
            const util::OutputTarget target = util::examine_output(path(c.name).string());
            // The route is compared only when the check succeeded, so the route of a failing case
            // is a placeholder.
            if (target.error != c.error || target.cause != c.cause || (c.error == 0 && target.route != c.route)) {
                said += c.name + ": error " + std::to_string(target.error) + ", cause \"" + target.cause + "\"\n";
            }
        }
        return said;
    });
    EXPECT_EQ(failures, "");
}

// A file the user may write, in a folder that takes no new file, is rewritten in place once
// complete: until then it keeps its contents, and a hard link to it sees the new ones.
TEST_F(SafeOutput, FileInAFolderThatTakesNoNewFileIsRewrittenInPlaceOnCommit) {
    open_to_everyone();
    fs::create_directory(path("closed"));
    create(path("closed/out"), "old contents\n");
    fs::create_hard_link(path("closed/out"), path("closed/alias"));
    fs::permissions(path("closed/out"), fs::perms::all);
    test_support::close_to_new_files(path("closed"));
    const std::string failures = test_support::in_unprivileged_process([&] {
        const std::string target = path("closed/out").string();
        {
            util::ReplacementFile failed(target);
            // The rewrite route must hold whole contents; dropped without commit, this file must
            // leave the old contents.
            if (failed.error() != 0 || !failed.holds_whole_contents()) return std::string("not rewritten");
            std::fputs("half of a failed run", failed.stream());
        }
        if (bytes(target) != "old contents\n") return "a failed run changed the file: " + bytes(target);
        util::ReplacementFile file(target);
        std::fputs("new", file.stream());
        std::fflush(file.stream());
        // Even after a flush the old contents stay until commit, so the new ones are held
        // elsewhere meanwhile.
        if (bytes(target) != "old contents\n") return "rewritten before commit: " + bytes(target);
        if (file.commit() != 0) return std::string("commit failed");
        // Both names share one file, so "new|new" shows the contents went into that file rather
        // than under a new one.
        return bytes(target) + "|" + bytes(path("closed/alias"));
    });
    EXPECT_EQ(failures, "new|new");
}

TEST_F(SafeOutput, ReplacementByRootKeepsTheOwnerAndGroupOfTheOldFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    create(path("theirs"), "old");
    // Giving the file to the unprivileged user makes owner and group something the replacement
    // must carry over from the old file.
    ASSERT_EQ(::chown(path("theirs").c_str(), test_support::unprivileged_id, test_support::unprivileged_id), 0);
    ::chmod(path("theirs").c_str(), 0640);
    util::ReplacementFile file(path("theirs").string());
    ASSERT_EQ(file.error(), 0);
    std::fputs("new", file.stream());
    ASSERT_EQ(file.commit(), 0);
    struct stat status {};
    ASSERT_EQ(::stat(path("theirs").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, test_support::unprivileged_id);
    EXPECT_EQ(status.st_gid, test_support::unprivileged_id);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(bytes(path("theirs")), "new");
}

// A user who may write another user's file, but cannot give a new file that owner, rewrites it.
TEST_F(SafeOutput, FileWhoseOwnerANewFileCannotKeepIsRewritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user, made by root";
    open_to_everyone();
    create(path("roots"), "old");
    fs::permissions(path("roots"), fs::perms::all);
    const std::string said = test_support::in_unprivileged_process([&] {
        util::ReplacementFile file(path("roots").string());
        if (file.error() != 0) return std::string("refused");
        std::fputs("new", file.stream());
        return file.commit() == 0 ? std::string() : std::string("commit failed");
    });
    EXPECT_EQ(said, "");
    struct stat status {};
    ASSERT_EQ(::stat(path("roots").c_str(), &status), 0);
    // Still root's and still one entry: the file was rewritten where it was, not replaced by one
    // the unprivileged user would own.
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(bytes(path("roots")), "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SafeOutput, ScratchFileRefusesAPlantedLinkAndWritesAPlainName) {
    create(path("victim"), "precious");
    fs::create_symlink(path("victim"), path("scratch.tmp"));
    // errno is cleared so that ELOOP can come only from this call.
    errno = 0;
    EXPECT_FALSE(util::open_scratch_file(path("scratch.tmp").string(), "wb"));
    EXPECT_EQ(errno, ELOOP);
    // Append mode refuses the link too, and the victim's contents show neither open wrote through
    // it.
    EXPECT_FALSE(util::open_scratch_file(path("scratch.tmp").string(), "ab"));
    EXPECT_EQ(bytes(path("victim")), "precious");

    // A plain name is emptied by "wb", so "new" replaces the longer old contents, and extended by
    // "ab".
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
