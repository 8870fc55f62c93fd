#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "test_support/file_systems.hpp"
#include "test_support/lease_holder.hpp"
#include "test_support/program_run.hpp"

// Result files in places where writing them takes care, shared by the tests of every program
// that writes one: a file-size limit, a file system that cannot reserve room, a lock another run
// holds, a name that is a mount point, a file with an ACL, a folder whose default ACL shares new
// files, a socket.

namespace test_support {

// 200 lines of an earlier result, longer than the limits the tests set: a cut file shows.
std::string earlier_result();

// Writes earlier_result() into `file`, lets everyone write it and closes `folder` (its folder) to
// new files: a run as "nobody" then rewrites the file in place. Returns the settings of such a
// run.
RunSettings rewritten_in_place(const std::string& folder, const std::string& file);

// The same, with every file the run writes bounded to `limit` bytes.
RunSettings in_place_under_a_limit(const std::string& folder, const std::string& file, long limit);

// Runs `body` where a new ext2 file system (which cannot reserve room for a file) is mounted at
// `disk`, a new folder in one that everyone may enter (see on_new_ext2()): `prepare` first writes
// the run's inputs there, then the disk is made ready as rewritten_in_place() makes a folder,
// with the earlier result under `result_name`, and the body runs the program with the settings
// of such a run. Where no loop mount can be had, says why instead.
Ext2Run in_place_on_ext2(const std::string& disk, const std::string& result_name, const std::function<void()>& prepare,
                         const std::function<std::string(const RunSettings&)>& body);

// Who holds the file that a run rewrites in place, so that the run must wait for it.
enum class Holder {
    another_run,  // the lock that a run rewriting the file takes
    file_server,  // a read lease, as a file server with kernel oplocks holds one for a client
};

// The holder's name as a part of a test name, and as the printer of a test case shows it.
std::string as_name(Holder holder);
inline void PrintTo(Holder holder, std::ostream* out) { *out << as_name(holder); }

// The holder's grip on a file, taken at once and kept until it is released: another run's lock,
// or a file server's lease (which the system breaks itself after its lease-break time). Released,
// the file is given back also where a child process of the test shares the hold's descriptors.
class FileHold {
public:
    // Throws when the lock cannot be taken.
    FileHold(Holder holder, const std::string& file);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // False where the system granted no lease (a file system without leases): the test skips.
    bool taken() const { return taken_; }
    // Gives the file back.
    void release();

private:
    std::optional<LeaseHolder> server_;
    int lock_ = -1;  // the descriptor that holds the lock
    bool taken_ = true;
};

// What a run says on standard error, once, while it waits for the holder to give back the file
// it rewrites, which it names `name`.
std::string wait_message(Holder holder, const std::string& name);

// A run made while another process held its file, and what the file held until then.
struct HeldRun {
    ProgramRun run;
    std::string while_held;
};

// Runs `run` with `settings` while another process holds `file` as the holder does; the file is
// given back once the run has said that it waits for it as `name` (or after a minute, so that a
// run that never says so fails its test rather than hanging it). None where the system grants
// no lease: the test skips.
std::optional<HeldRun> run_while_held(Holder holder, const std::string& file, const std::string& name,
                                      RunSettings settings, const std::function<ProgramRun(const RunSettings&)>& run);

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

// Gives the folder a default ACL that lets the user `unprivileged_id` read and write each new
// file in it (acl_letting_write()); false where the file system keeps no ACL.
bool share_new_files(const std::string& folder);

// The permissions and the access ACL of a file, as text for a comparison.
std::string permissions_and_acl(const std::string& file);

// What a file that any program creates in the folder now (open with O_CREAT and the mode 0666,
// under this process's umask) gets: permissions_and_acl() of such a file, made and removed.
std::string what_a_new_file_gets(const std::string& folder);

// A socket at the path that everyone may write, left there after it is closed: a name that no
// file can be written under.
void make_socket(const std::string& path);

}  // namespace test_support
