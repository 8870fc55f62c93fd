#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "test_support/file_permissions.hpp"
#include "test_support/program_run.hpp"
#include "test_support/result_places.hpp"
#include "util/file_descriptor.hpp"
#include "util/safe_output.hpp"

// A replaced file keeps its extended attributes, the access ACL among them, and takes none that
// the old file lacked; a new file gets what any new file gets in its folder.

namespace {

using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

constexpr const char* access_acl = "system.posix_acl_access";
constexpr const char* default_acl = "system.posix_acl_default";

std::optional<std::string> attribute(const std::string& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

bool set_attribute(const std::string& file, const char* name, const std::string& value) {
    return ::setxattr(file.c_str(), name, value.data(), value.size(), 0) == 0;
}

void replace(const std::string& target, const char* contents) {
    util::ReplacementFile file(target);
    ASSERT_EQ(file.error(), 0);
    std::fputs(contents, file.stream());
    ASSERT_EQ(file.commit(), 0);
}

TEST(ReplacedFile, KeepsItsAccessAclAndItsOtherAttributes) {
    const TempFolder folder("extended_attributes");
    test_support::open_to_everyone(folder.path());
    const std::string target = folder.file("shared.out");
    write_file(target, "old");
    ::chmod(target.c_str(), 0640);
    if (!test_support::share_with_a_note(target)) {
        GTEST_SKIP() << "this file system keeps no attributes: " << std::strerror(errno);
    }
    const ino_t old_inode = test_support::status_of(target).st_ino;
    replace(target, "new");
    EXPECT_NE(test_support::status_of(target).st_ino, old_inode) << "not replaced: the test shows nothing";
    EXPECT_EQ(test_support::lost_sharing(target), "");
    EXPECT_EQ(test_support::status_of(target).st_mode & 07777, 0660u);
    // The user the ACL names may still write the file.
    const std::string said = test_support::in_unprivileged_process([&] {
        const util::FileDescriptor file(::open(target.c_str(), O_WRONLY | O_APPEND));
        return file.get() >= 0 ? std::string() : std::string(std::strerror(errno));
    });
    EXPECT_EQ(said, "");
    EXPECT_EQ(read_file(target), "new");
}

// A folder's default ACL would give a new file access the old one did not grant.
TEST(ReplacedFile, TakesNoAclFromItsFolderThatTheOldFileLacked) {
    const TempFolder folder("extended_attributes");
    const std::string target = folder.file("private.out");
    write_file(target, "old");
    ::chmod(target.c_str(), 0600);
    if (!set_attribute(folder.path(), default_acl, test_support::acl_letting_write(test_support::unprivileged_id))) {
        GTEST_SKIP() << "this file system keeps no ACL: " << std::strerror(errno);
    }
    replace(target, "new");
    EXPECT_EQ(attribute(target, access_acl), std::nullopt);
    EXPECT_EQ(test_support::status_of(target).st_mode & 07777, 0600u);
    EXPECT_EQ(read_file(target), "new");
}

// A file under a name that held none is made as any program makes a new file: the umask, or
// the folder's default ACL where it has one, decides its permissions.
TEST(NewFile, GetsWhatAnyNewFileGetsInItsFolder) {
    struct Case {
        const char* what;
        mode_t umask;
        bool shared_folder;
    };
    for (const Case& c : {Case{"umask 022", 022, false}, Case{"umask 077", 077, false},
                          Case{"a default ACL", 022, true}, Case{"a default ACL, umask 077", 077, true}}) {
        SCOPED_TRACE(c.what);
        const TempFolder folder("extended_attributes");
        if (c.shared_folder && !test_support::share_new_files(folder.path())) {
            GTEST_SKIP() << "this file system keeps no ACL: " << std::strerror(errno);
        }
        const std::string said = test_support::in_child_process([&] {
            ::umask(c.umask);
            replace(folder.file("new.out"), "new");
            const std::string got = test_support::permissions_and_acl(folder.file("new.out"));
            const std::string expected = test_support::what_a_new_file_gets(folder.path());
            return got == expected ? std::string() : "got " + got + ", any new file gets " + expected;
        });
        EXPECT_EQ(said, "");
        EXPECT_EQ(read_file(folder.file("new.out")), "new");
    }
}

}  // namespace
