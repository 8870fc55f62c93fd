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

// A file written under a new name in the target's folder and moved over the target by
// commit() once it is complete: a reader sees the old file or the new one, never a mixture of
// two writers or the half of a failed run. A symbolic link at the target's name is replaced,
// not written through. Destroyed uncommitted, the new file is removed and the target is
// left as it was. A target that is a device, a pipe, a socket or a descriptor of the process
// (/dev/null, /dev/stdout) has no contents to keep and must not be replaced by a plain file:
// it is written in place, and commit() only completes the writes.
class ReplacementFile {
public:
    // Creates the new file beside `target`; check error() before writing.
    explicit ReplacementFile(std::string target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // 0 when the new file is open, else the errno-style code that kept it from being created
    // (a folder, a file the process may not write, a folder that does not exist).
    int error() const { return error_; }
    // The stream to write the contents to; null when error() is not 0 or after commit().
    std::FILE* stream() const { return stream_.get(); }
    // Flushes and closes the new file and moves it over the target; 0 on success, else an
    // errno-style code (also when an earlier write failed), the target then left as it was.
    int commit();

private:
    void discard();

    std::string target_;
    std::string new_name_;  // empty when the target is written in place
    OwnedStream stream_;
    int error_ = 0;
};

}  // namespace util
