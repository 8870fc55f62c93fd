#pragma once

#include <sys/types.h>

#include <string>

// Files that others share while a program writes them: a file server's lease on a client's
// cached copy, and a folder whose default ACL shares every new file.

namespace test_support {

// Another process that holds a read lease on a file, as a file server with kernel oplocks
// holds one for a client's cached copy, and gives it back at once when the system tells it
// that someone opens the file for writing. The process ends with the holder.
class LeaseHolder {
public:
    explicit LeaseHolder(const std::string& file);
    ~LeaseHolder();
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;

    // False where the system granted no lease (a file system without leases): the test skips.
    bool holds() const { return held_; }

private:
    pid_t process_ = -1;
    int stop_ = -1;  // closed to end the process
    bool held_ = false;
};

// Gives the folder a default ACL that lets the user `unprivileged_id` read and write each new
// file in it (acl_letting_write()); false where the file system keeps no ACL.
bool share_new_files(const std::string& folder);

// The permissions and the access ACL of a file, as text for a comparison.
std::string permissions_and_acl(const std::string& file);

// What a file that any program creates in the folder now (open with O_CREAT and the mode 0666,
// under this process's umask) gets: permissions_and_acl() of such a file, made and removed.
std::string what_a_new_file_gets(const std::string& folder);

}  // namespace test_support
