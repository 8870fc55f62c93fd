#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "test_support/file_permissions.hpp"
#include "test_support/program_run.hpp"
#include "util/file_descriptor.hpp"
#include "util/safe_output.hpp"

// A replaced file keeps its extended attributes, the access ACL among them, and takes none that
// the old file lacked.

namespace {

using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

constexpr const char* access_acl = "system.posix_acl_access";
constexpr const char* default_acl = "system.posix_acl_default";

// An ACL in the system's stored form: the owner, one more user and the group may read and
// write, others nothing.
std::string acl_letting_write(std::uint32_t user) {
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t none = 0xFFFFFFFF;
    const std::vector<Entry> entries = {{0x01, 6, none}, {0x02, 6, user}, {0x04, 6, none}, {0x10, 6, none}, {0x20, 0, none}};
    std::string stored(4, '\0');
    stored[0] = 2;  // the version of the stored form
    for (const Entry& entry : entries) stored.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    return stored;
}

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
    const std::string acl = acl_letting_write(test_support::unprivileged_id);
    if (!set_attribute(target, "user.note", "the shared result") || !set_attribute(target, access_acl, acl)) {
        GTEST_SKIP() << "this file system keeps no attributes: " << std::strerror(errno);
    }
    const ino_t old_inode = test_support::status_of(target).st_ino;
    replace(target, "new");
    EXPECT_NE(test_support::status_of(target).st_ino, old_inode) << "not replaced: the test shows nothing";
    EXPECT_EQ(attribute(target, "user.note"), "the shared result");
    EXPECT_EQ(attribute(target, access_acl), acl);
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
    if (!set_attribute(folder.path(), default_acl, acl_letting_write(test_support::unprivileged_id))) {
        GTEST_SKIP() << "this file system keeps no ACL: " << std::strerror(errno);
    }
    replace(target, "new");
    EXPECT_EQ(attribute(target, access_acl), std::nullopt);
    EXPECT_EQ(test_support::status_of(target).st_mode & 07777, 0600u);
    EXPECT_EQ(read_file(target), "new");
}

}  // namespace
