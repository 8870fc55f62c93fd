#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "extended_attributes.hpp"
#include "hidden_file.hpp"
#include "in_place_rewrite.hpp"
#include "output_causes.hpp"
#include "util/file_descriptor.hpp"
#include "util/safe_output.hpp"

namespace util {

namespace {

int error_code() { return errno != 0 ? errno : EIO; }

// Gives the open new file the owner, group, permissions and extended attributes of the regular
// file it replaces; false when it cannot have them all, so that it cannot stand for the old one.
bool take_place_of(const std::string& target, const struct stat& existing, int descriptor) {
    struct stat created {};
    if (::fstat(descriptor, &created) != 0) return false;
    if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
        ::fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
        return false;
    }
    // The permissions go first: an access ACL set afterwards keeps its mask in the group bits.
    return ::fchmod(descriptor, existing.st_mode & 07777) == 0 && detail::take_extended_attributes(target, descriptor);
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

ReplacementFile::ReplacementFile(std::string target) : ReplacementFile(target, examine_output(target)) {}

ReplacementFile::ReplacementFile(std::string target, const OutputTarget& where) : target_(std::move(target)) {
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
    // A file under a new name gets what any new file gets in its folder: the umask or the
    // folder's default ACL applies to 0666. One that replaces a file is private until it has
    // the old file's permissions, owner, group and attributes. A symbolic link lends none:
    // whoever planted it must not choose them.
    errno = 0;
    const int descriptor = detail::create_hidden_file(target_, replaces_a_file ? 0600 : 0666, new_name_);
    if (descriptor < 0) {
        const int code = error_code();
        // The folder refuses new files after all (an access rule the check could not see).
        if (replaces_a_file && (code == EACCES || code == EPERM || code == EROFS)) return open_rewrite();
        error_ = code;
        cause_ = detail::folder_refusal(detail::folder_of(target_), code);
        return;
    }
    if (replaces_a_file && !take_place_of(target_, existing, descriptor)) {
        // The old file is rewritten instead: it keeps all that it has.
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
