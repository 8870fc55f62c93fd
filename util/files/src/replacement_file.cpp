#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "extended_attributes.hpp"
#include "in_place_rewrite.hpp"
#include "output_causes.hpp"
#include "util/file_descriptor.hpp"
#include "util/safe_output.hpp"

namespace util {

namespace {

int error_code() { return errno != 0 ? errno : EIO; }

// The permissions the new file takes: those of the regular file it replaces, or what a newly
// created file would get under the process's file-creation mask. A symbolic link lends none:
// whoever planted it must not choose them.
mode_t permissions_for(const struct stat* existing) {
    if (existing != nullptr) return existing->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes a completed rename last: the folder's entry is synced to the disk. A folder this
// process may not open for reading cannot be synced, nor can some file systems sync a folder;
// neither makes the rename fail.
int sync_folder_of(const std::string& name) {
    errno = 0;
    const FileDescriptor folder(::open(detail::folder_of(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return 0;
    errno = 0;
    if (::fsync(folder.get()) == 0 || errno == EINVAL || errno == ENOTSUP) return 0;
    return error_code();
}

// A rename that the system refuses for where the names lie, not for what they are: the name is
// a mount point of its own (a single file bound into a container), or another file system.
bool rename_refused_for_place(int code) { return code == EBUSY || code == EXDEV; }

}  // namespace

struct ReplacementFile::HeldContents {
    char* data = nullptr;
    std::size_t size = 0;
    ~HeldContents() { std::free(data); }
};

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {
    const OutputTarget where = examine_output(target_);
    route_ = where.route;
    if (where.error != 0) {
        error_ = where.error;
        cause_ = where.cause;
        return;
    }
    switch (route_) {
        case OutputRoute::replace: open_new_file(); break;
        case OutputRoute::rewrite: open_rewrite(); break;
        case OutputRoute::descriptor: open_descriptor(where.descriptor); break;
        case OutputRoute::device:
            errno = 0;
            stream_.reset(std::fopen(target_.c_str(), "wb"));
            if (!stream_) error_ = error_code();
            break;
    }
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::open_new_file() {
    struct stat existing {};
    const bool replaces_a_file = ::lstat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    // A short hidden name in the same folder: the rename stays on one file system, and a long
    // target name cannot push the new name past the system's limit.
    const std::string pattern = std::filesystem::path(target_).replace_filename(".sas-new-XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    errno = 0;
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        const int code = error_code();
        // The folder refuses new files after all (an access rule the check could not see).
        if (replaces_a_file && (code == EACCES || code == EPERM || code == EROFS)) return open_rewrite();
        error_ = code;
        cause_ = detail::folder_refusal(detail::folder_of(target_), code);
        return;
    }
    new_name_ = name.data();
    struct stat created {};
    if (replaces_a_file && ::fstat(descriptor, &created) == 0 &&
        (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
        ::fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
        // A new file could not keep the owner of the old one: the old file is rewritten instead.
        ::close(descriptor);
        discard();
        return open_rewrite();
    }
    errno = 0;
    if (::fchmod(descriptor, permissions_for(replaces_a_file ? &existing : nullptr)) != 0) {
        error_ = error_code();
        ::close(descriptor);
        discard();
        return;
    }
    // The permissions go first: an access ACL set afterwards keeps its mask in the group bits.
    if (replaces_a_file && !detail::take_extended_attributes(target_, descriptor)) {
        ::close(descriptor);
        discard();
        return open_rewrite();
    }
    errno = 0;
    if (!(stream_ = OwnedStream(::fdopen(descriptor, "wb")))) {
        error_ = error_code();
        ::close(descriptor);
        discard();
    }
}

void ReplacementFile::open_rewrite() {
    route_ = OutputRoute::rewrite;
    held_ = std::make_unique<HeldContents>();
    errno = 0;
    stream_.reset(::open_memstream(&held_->data, &held_->size));
    if (!stream_) error_ = error_code();
}

void ReplacementFile::open_descriptor(int descriptor) {
    // What the process wrote to its streams before comes first, as it would on a pipe.
    std::fflush(nullptr);
    errno = 0;
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0 || !(stream_ = OwnedStream(::fdopen(copy, "wb")))) {
        error_ = error_code();
        if (copy >= 0) ::close(copy);
    }
}

int ReplacementFile::rewrite_target() {
    // Closing the memory stream sets the held contents' final size.
    if (std::fclose(stream_.release()) != 0) return error_code();
    return detail::rewrite_in_place(target_, std::string_view(held_->data, held_->size));
}

int ReplacementFile::move_new_file() {
    const int descriptor = ::fileno(stream_.get());
    // Synced before the rename, so that a machine that stops right after shows the old file or
    // the whole new one, never an empty one.
    errno = 0;
    if (::fsync(descriptor) != 0) return error_code();
    errno = 0;
    if (std::rename(new_name_.c_str(), target_.c_str()) == 0) {
        new_name_.clear();
        return sync_folder_of(target_);
    }
    const int code = error_code();
    if (!rename_refused_for_place(code)) return code;
    // The name cannot take a new file, but its file can take the new contents.
    std::string contents;
    if (const int read = detail::read_contents(descriptor, contents); read != 0) return read;
    return detail::rewrite_in_place(target_, contents);
}

int ReplacementFile::commit() {
    if (error_ != 0) return error_;
    if (!stream_) return EBADF;
    errno = 0;
    const bool written = std::fflush(stream_.get()) == 0 && !std::ferror(stream_.get());
    int code = written ? 0 : error_code();
    if (code == 0 && route_ == OutputRoute::rewrite) {
        code = rewrite_target();
    } else {
        if (code == 0 && !new_name_.empty()) code = move_new_file();
        errno = 0;
        if (std::fclose(stream_.release()) != 0 && code == 0) code = error_code();
    }
    if (code != 0) error_ = code;
    // A new file that was not moved over the target (a failure, or contents written in place)
    // goes.
    discard();
    return code;
}

void ReplacementFile::discard() {
    // The stream goes first: a memory stream writes its buffer's address into the held contents.
    stream_.reset();
    held_.reset();
    if (!new_name_.empty()) ::unlink(new_name_.c_str());
    new_name_.clear();
}

}  // namespace util
