#include "test_support/file_systems.hpp"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "test_support/program_run.hpp"

namespace test_support {

namespace {

#if defined(__x86_64__)
constexpr bool filter_known = true;
constexpr std::uint32_t native_architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr bool filter_known = true;
constexpr std::uint32_t native_architecture = AUDIT_ARCH_AARCH64;
#else
constexpr bool filter_known = false;
constexpr std::uint32_t native_architecture = 0;
#endif

// The first of the paths that exists, "" when none does: the system tools live in /usr/sbin
// and /sbin, which a user's PATH often lacks.
std::string found(std::initializer_list<const char*> paths) {
    for (const char* path : paths) {
        if (::access(path, X_OK) == 0) return path;
    }
    return {};
}

// Runs the tool with this argument vector, its output thrown away; whether it ended with 0.
bool tool_succeeds(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet < 0 || ::dup2(quiet, STDOUT_FILENO) < 0 || ::dup2(quiet, STDERR_FILENO) < 0) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A new ext2 image of the size in a file of the folder; its name, or "" when it cannot be made.
std::string new_ext2_image(const std::string& make, const TempFolder& folder, int kilobytes) {
    const std::string image = folder.file("ext2.img");
    return tool_succeeds({make, "-q", "-F", "-m", "0", image, std::to_string(kilobytes) + "k"}) ? image : "";
}

Ext2Run unavailable(std::string cause) { return {std::nullopt, std::move(cause)}; }

}  // namespace

bool refuse_room_reservation() {
    if (!filter_known) return false;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, native_architecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

Ext2Run on_new_ext2(const std::string& mount_point, int kilobytes, const std::function<std::string()>& body) {
    // The answer of a child that could not mount the image, told apart from any body's.
    static const std::string not_mounted = "\x01no ext2";
    if (::geteuid() != 0) return unavailable("a loop-mounted ext2 needs root, and the tests do not run as root");
    const std::string mount = found({"/usr/bin/mount", "/bin/mount"});
    if (mount.empty()) return unavailable("no mount program (package mount) on this machine");
    if (::access("/dev/loop-control", R_OK | W_OK) != 0) {
        return unavailable(std::string("no loop device on this machine: /dev/loop-control: ") + std::strerror(errno));
    }
    const std::string make = found({"/usr/sbin/mkfs.ext2", "/sbin/mkfs.ext2"});
    if (make.empty()) return unavailable("no mkfs.ext2 (package e2fsprogs) on this machine");
    const TempFolder images("ext2_image");
    const std::string image = new_ext2_image(make, images, kilobytes);
    if (image.empty()) return unavailable("mkfs.ext2 could not make an image in " + images.path());
    const std::string said = in_child_process([&] {
        // The mount, and the loop device it takes, go with the child's namespace.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            !tool_succeeds({mount, "-t", "ext2", "-o", "loop", image, mount_point})) {
            return not_mounted;
        }
        return body();
    });
    if (said == not_mounted) return unavailable("the system refused to loop-mount a new ext2 image");
    return {said, ""};
}

}  // namespace test_support
