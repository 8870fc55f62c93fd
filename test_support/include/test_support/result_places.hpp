#pragma once

#include <string>

#include "test_support/program_run.hpp"

// Result files in places where writing them takes care, shared by the tests of every program
// that writes one: a file-size limit, a name that is a mount point, a file with an ACL, a socket.

namespace test_support {

// 200 lines of an earlier result, longer than the limits the tests set: a cut file shows.
std::string earlier_result();

// Writes earlier_result() into `file`, lets everyone write it and closes `folder` (its folder) to
// new files: a run as "nobody" then rewrites the file in place. Returns the settings of such a
// run with every file it writes bounded to `limit` bytes.
RunSettings in_place_under_a_limit(const std::string& folder, const std::string& file, long limit);

// A file bound over a name in the test's folder from a file outside it, as a container's
// "-v host.out:/data/res.out" binds it: the name refuses a rename. The bind exists only in the
// mount namespace of the runs made with settings() (see private_mounts_available()).
class BoundFile {
public:
    BoundFile(const std::string& target, const std::string& contents);
    RunSettings settings() const;
    // What the file outside the folder holds.
    std::string contents() const;

private:
    TempFolder host_;
    std::string target_;
};

// An access ACL, in the system's stored form, that lets the owner, the group and the user
// `user` read and write, and others nothing.
std::string acl_letting_write(unsigned user);

// Gives a file the access ACL acl_letting_write(unprivileged_id) and the attribute
// "user.note"; false where the file system keeps neither.
bool share_with_a_note(const std::string& file);
// What the file lacks of what share_with_a_note() gave it: "" when it has both.
std::string lost_sharing(const std::string& file);

// A socket at the path that everyone may write, left there after it is closed: a name that no
// file can be written under.
void make_socket(const std::string& path);

}  // namespace test_support
