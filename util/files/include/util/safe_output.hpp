#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Two safe ways of writing a file: a result file that readers see either as it was or whole,
// and a scratch file under a fixed name that no planted symbolic link can redirect.

namespace util {

struct StreamCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedStream = std::unique_ptr<std::FILE, StreamCloser>;

// Opens a file under a fixed name for writing ("wb": created or emptied, "ab": appended),
// refusing a symbolic link at that name (ELOOP), so that a link planted in a shared folder
// cannot send the write to another file. Null on failure, with errno set.
OwnedStream open_scratch_file(const std::string& name, const char* mode);

// How a result file reaches the name it is written under.
enum class OutputRoute {
    // A new file in the name's folder, moved over the name once complete.
    replace,
    // A file the process may write in a folder that takes no new file: its contents are
    // rewritten in place once complete (hard links to it see the new contents), under a lock
    // and after the room for them is reserved.
    rewrite,
    // One of the process's own descriptors (/dev/stdout, /dev/fd/N): written through it, at
    // its offset, so that a redirection such as ">> log" keeps what the file held.
    descriptor,
    // A device, a pipe or a socket: opened and written as the records come.
    device,
};

// Where a result file would go, or why it cannot: asked before a run's work begins, so that
// a name that can never be written fails at once.
struct OutputTarget {
    OutputRoute route = OutputRoute::replace;
    int descriptor = -1;  // the process's descriptor for OutputRoute::descriptor
    int error = 0;        // 0 when the name can be written, else an errno-style code
    std::string cause;    // for an error: what cannot be written and why, naming the file or its folder
};

// Opens nothing new, creates and empties nothing, and never blocks: an existing file is opened
// for writing only to learn whether it can be (an append-only file, the file of a running
// program, a socket, a terminal that is not there), a FIFO without a reader passing.
OutputTarget examine_output(const std::string& name);

// Lets a write beyond the process's file-size limit (ulimit -f) fail with EFBIG, which the
// writers report, instead of ending the program by a signal half-way through a file. Every
// program that writes files calls it first.
void ignore_file_size_signal();

// A result file that a reader sees either as it was or whole: written as a new file in the
// target's folder, synced to the disk and moved over the target by commit() once complete, so
// that neither two writers' records nor the half of a failed run ever show, not even after the
// machine stops. The new file takes the permissions, owner, group and extended attributes (the
// access ACL among them) of the file it replaces. A symbolic link at the target's name is
// replaced, not written through. Destroyed uncommitted, the new file is removed and the target
// is left as it was. The other routes of examine_output() are taken where a new file cannot
// be: a file in a folder that takes no new file, or whose owner or attributes a new file could
// not keep, is rewritten in place on commit(), and so is a file whose name refuses the rename
// (a mount point of its own); a descriptor of the process and a device take the records as
// they come, commit() only completing the writes.
class ReplacementFile {
public:
    // Prepares the writing to `target`; check error() before writing.
    explicit ReplacementFile(std::string target);
    // The same for a target that examine_output() has just found as `where`, which is not
    // examined again.
    ReplacementFile(std::string target, const OutputTarget& where);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // 0 when the stream is open, else the errno-style code that kept it from opening.
    int error() const { return error_; }
    // For an error: what cannot be written and why, naming the file or its folder.
    const std::string& cause() const { return cause_; }
    // The stream to write the contents to; null when error() is not 0 or after commit().
    std::FILE* stream() const { return stream_.get(); }
    // Whether what is written becomes the whole contents of the target (replaced or
    // rewritten), rather than records added to a descriptor or a device.
    bool holds_whole_contents() const { return route_ == OutputRoute::replace || route_ == OutputRoute::rewrite; }
    // Completes the writing: the new file takes the target's place, or the rewritten contents
    // are written. 0 on success, else an errno-style code (also when an earlier write failed),
    // a replaced target then left as it was.
    int commit();

private:
    void open_new_file();
    void open_rewrite();
    void open_descriptor(int descriptor);
    int rewrite_target();
    int move_new_file();
    void discard();

    std::string target_;
    OutputRoute route_ = OutputRoute::replace;
    std::string new_name_;  // the new file of the replace route while it exists
    // The contents of the rewrite route, held in memory until commit(); it outlives the
    // memory stream that writes into it.
    struct HeldContents;
    std::unique_ptr<HeldContents> held_;
    OwnedStream stream_;
    int error_ = 0;
    std::string cause_;
};

}  // namespace util
