#include "util/safe_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "in_place_targets.hpp"

namespace util {

namespace {

int error_code() { return errno != 0 ? errno : EIO; }

// The permissions the new file takes: those of the file it replaces, or what a newly
// created file would get under the process's file-creation mask.
mode_t permissions_for(const std::string& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {
    errno = 0;
    if (detail::is_written_in_place(target_)) {
        stream_.reset(std::fopen(target_.c_str(), "wb"));
        if (!stream_) error_ = error_code();
        return;
    }
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error_ = EISDIR;
        return;
    }
    // A file the process may not write stays refused, although its folder would let it be replaced.
    errno = 0;
    if (::access(target_.c_str(), W_OK) != 0 && errno != ENOENT) {
        error_ = error_code();
        return;
    }
    // A short hidden name in the same folder: the rename stays on one file system, and a long
    // target name cannot push the new name past the system's limit.
    const std::string pattern = std::filesystem::path(target_).replace_filename(".sas-new-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    errno = 0;
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error_ = error_code();
        return;
    }
    new_name_ = name.data();
    if (::fchmod(descriptor, permissions_for(target_)) != 0 || !(stream_ = OwnedStream(::fdopen(descriptor, "wb")))) {
        error_ = error_code();
        ::close(descriptor);
        discard();
    }
}

ReplacementFile::~ReplacementFile() { discard(); }

int ReplacementFile::commit() {
    if (error_ != 0) return error_;
    if (!stream_) return EBADF;
    errno = 0;
    const bool written = std::fflush(stream_.get()) == 0 && !std::ferror(stream_.get());
    int code = written ? 0 : error_code();
    errno = 0;
    if (std::fclose(stream_.release()) != 0 && code == 0) code = error_code();
    errno = 0;
    if (code == 0 && !new_name_.empty() && std::rename(new_name_.c_str(), target_.c_str()) != 0) code = error_code();
    if (code != 0) {
        error_ = code;
        discard();
        return code;
    }
    new_name_.clear();
    return 0;
}

void ReplacementFile::discard() {
    stream_.reset();
    if (!new_name_.empty()) ::unlink(new_name_.c_str());
    new_name_.clear();
}

}  // namespace util
