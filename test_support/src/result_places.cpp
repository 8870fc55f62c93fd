/*
 * Prepares result files and folders for tests of a program that writes its result in place: an
 * earlier result in a file everyone may write, a hold on a file by a lock or a lease, a file bound
 * into a run, a note and ACLs set and checked as extended attributes, and a socket standing where
 * a result would go. run_while_held takes the hold first and then starts the run, while a watcher
 * thread releases the hold once the run's standard error says that it waits. The ACL helpers
 * compare stored attribute bytes directly, so what they set and what they expect both come from
 * acl_letting_write.
 */
#include "test_support/result_places.hpp"

#include "test_support/file_permissions.hpp"
#include "test_support/file_systems.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

namespace {

constexpr const char* access_acl = "system.posix_acl_access";
constexpr const char* default_acl = "system.posix_acl_default";
constexpr const char* note = "user.note";
const std::string note_text = "the shared result";

std::string attribute(const std::string& file, const char* name) {
    // The value is read into a 4096-byte buffer and trimmed to the size returned; a failing
    // getxattr, such as for an absent attribute or a longer value, leaves an empty string.
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return value;
}

bool set_attribute(const std::string& file, const char* name, const std::string& value) {
    return ::setxattr(file.c_str(), name, value.data(), value.size(), 0) == 0;
}

// Runs `run` with its standard error caught in a file that is watched: once the file holds
// `message` (or after a minute, so that a run that never says it fails its test rather than
// hanging it), what `file` holds is taken and `release` is called.
HeldRun run_until_it_waits(const std::string& file, const std::string& message, RunSettings settings,
                           const std::function<void()>& release,
                           const std::function<ProgramRun(const RunSettings&)>& run) {
    const TempFolder streams("held_run");
    settings.error_file = streams.file("stderr");
    HeldRun held;
    std::thread releasing([&] {
        // 3000 tries of 20 ms make the minute; the file is read and `release` is called whether or
        // not the message came.
        for (int tries = 0; tries < 3000 && read_file(settings.error_file).find(message) == std::string::npos; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Taken before releasing, while the run still waits, so it shows what the file held during
        // the hold.
        held.while_held = read_file(file);
        release();
    });
    held.run = run(settings);
    // Joined before returning, since the thread writes into `held` and reads `settings` and `file`
    // by reference.
    releasing.join();
    return held;
}

}  // namespace

std::string earlier_result() {
    std::string text;
    for (int line = 1; line <= 200; ++line) text += "line " + std::to_string(line) + " of the result of an earlier run\n";
    return text;
}

RunSettings rewritten_in_place(const std::string& folder, const std::string& file) {
    // The earlier result is written and opened to everyone before the folder is changed; the
    // returned settings are those of unprivileged().
    write_file(file, earlier_result());
    open_to_everyone(file);
    close_to_new_files(folder);
    return unprivileged();
}

RunSettings in_place_under_a_limit(const std::string& folder, const std::string& file, long limit) {
    RunSettings settings = rewritten_in_place(folder, file);
    settings.file_size_limit = limit;
    return settings;
}

Ext2Run in_place_on_ext2(const std::string& disk, const std::string& result_name, const std::function<void()>& prepare,
                         const std::function<std::string(const RunSettings&)>& body) {
    std::filesystem::create_directory(disk);
    return on_new_ext2(disk, 1024, [&] {
        prepare();
        // The result file is made inside the callback, on the new file system, only after
        // `prepare` has run.
        return body(rewritten_in_place(disk, disk + "/" + result_name));
    });
}

std::string as_name(Holder holder) { return holder == Holder::another_run ? "AnotherRun" : "FileServer"; }

std::string wait_message(Holder holder, const std::string& name) {
    const std::string held_as =
        holder == Holder::another_run ? "locked by another process" : "held by another program under a lease";
    return "the file \"" + name + "\" is " + held_as + ": waiting until it is released\n";
}

FileHold::FileHold(Holder holder, const std::string& file) {
    if (holder == Holder::file_server) {
        // A file-server hold is a lease given back only when told; `taken_` records whether it was
        // granted, and no descriptor is opened.
        taken_ = server_.emplace(file, LeaseHolder::Giving::when_told).holds();
        return;
    }
    lock_ = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    // An exclusive flock on a descriptor of its own; failing to open or to lock throws.
    if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + file);
}

FileHold::~FileHold() {
    if (lock_ >= 0) ::close(lock_);
}

void FileHold::release() {
    // Told or unlocked, not only closed: a forked child may hold the same descriptors.
    if (server_ && taken_) server_->give_back();
    if (lock_ >= 0) ::flock(lock_, LOCK_UN);
}

std::optional<HeldRun> run_while_held(Holder holder, const std::string& file, const std::string& name,
                                      RunSettings settings, const std::function<ProgramRun(const RunSettings&)>& run) {
    FileHold hold(holder, file);
    // When the hold was not taken, nothing is run and the caller gets no result.
    if (!hold.taken()) return std::nullopt;
    // The hold outlives the run and the watcher's join; `release` only lets the run go on.
    return run_until_it_waits(file, wait_message(holder, name), std::move(settings), [&] { hold.release(); }, run);
}

BoundFile::BoundFile(const std::string& target, const std::string& contents) : host_("bound_file"), target_(target) {
    write_file(host_.file("host.out"), contents);
    // A bind mount needs an existing target, so an empty one is made when it is missing; the run's
    // writes reach host.out.
    if (!file_exists(target)) write_file(target, "");
}

RunSettings BoundFile::settings() const {
    RunSettings settings;
    settings.bind_mounts = {{host_.file("host.out"), target_}};
    return settings;
}

std::string BoundFile::contents() const { return read_file(host_.file("host.out")); }

std::string acl_letting_write(unsigned user) {
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t none = 0xFFFFFFFF;
    // The owner, the named user, the owning group, the mask and the others, in the order the
    // system keeps them.
    const std::vector<Entry> entries = {{0x01, 6, none}, {0x02, 6, user}, {0x04, 6, none}, {0x10, 6, none}, {0x20, 0, none}};
    // Four header bytes with the version in the first, then each 8-byte entry appended in the
    // host's byte order.
    std::string stored(4, '\0');
    stored[0] = 2;  // the version of the stored form
    for (const Entry& entry : entries) stored.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    return stored;
}

bool share_with_a_note(const std::string& file) {
    // The ACL is not tried once setting the note fails.
    return set_attribute(file, note, note_text) && set_attribute(file, access_acl, acl_letting_write(unprivileged_id));
}

std::string lost_sharing(const std::string& file) {
    std::string lost;
    // Empty when both still hold what share_with_a_note set; otherwise each lost one is named.
    if (attribute(file, note) != note_text) lost += "the note ";
    if (attribute(file, access_acl) != acl_letting_write(unprivileged_id)) lost += "the ACL";
    return lost;
}

bool share_new_files(const std::string& folder) {
    const std::string acl = acl_letting_write(unprivileged_id);
    // New files created in the folder inherit this default ACL.
    return ::setxattr(folder.c_str(), default_acl, acl.data(), acl.size(), 0) == 0;
}

std::string permissions_and_acl(const std::string& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return "no file " + file;
    char text[64];
    // Only the permission and special bits: a file of mode 0644 gives "mode 0644, ACL ", then each
    // ACL byte in decimal followed by a dot.
    std::snprintf(text, sizeof text, "mode %04o, ACL ", static_cast<unsigned>(status.st_mode & 07777));
    std::string described = text;
    for (const char c : attribute(file, access_acl)) described += std::to_string(static_cast<unsigned char>(c)) + ".";
    return described;
}

std::string what_a_new_file_gets(const std::string& folder) {
    const std::string probe = folder + "/.new_file_probe";
    // O_EXCL makes a leftover probe an error; mode 0666 leaves the umask and the folder's default
    // ACL to decide what the probe gets.
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) throw std::runtime_error("cannot create " + probe);
    ::close(descriptor);
    const std::string text = permissions_and_acl(probe);
    ::unlink(probe.c_str());
    return text;
}

void make_socket(const std::string& path) {
    // A socket address holds a path of at most 107 bytes, fewer than a TMPDIR of its own may
    // take: the socket is bound under its name in the folder, reached through a descriptor.
    const std::filesystem::path name(path);
    const int folder = ::open(name.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string short_path = "/proc/self/fd/" + std::to_string(folder) + "/" + name.filename().string();
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int bound = -1;
    // Binding is tried only with both descriptors open and a path that fits with its terminating
    // zero.
    if (folder >= 0 && socket >= 0 && short_path.size() < sizeof address.sun_path) {
        std::strncpy(address.sun_path, short_path.c_str(), sizeof address.sun_path - 1);
        bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // Both descriptors close before the chmod, which reaches the socket's name by its full path.
    for (const int descriptor : {socket, folder}) {
        if (descriptor >= 0) ::close(descriptor);
    }
    // Everyone may write it: only what it is keeps a file from being written there.
    if (bound != 0 || ::chmod(path.c_str(), 0666) != 0) throw std::runtime_error("no socket at " + path);
}

}  // namespace test_support
