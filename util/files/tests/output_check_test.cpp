#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "test_support/lease_holder.hpp"
#include "test_support/program_run.hpp"
#include "test_support/result_places.hpp"
#include "util/file_descriptor.hpp"
#include "util/safe_output.hpp"

// The check made before a run's work refuses a name that can never be written, with its
// cause, and changes nothing on the way: it opens an existing file for writing without emptying
// it and without waiting.

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

std::string cause_of(const std::string& name) {
    const util::OutputTarget target = util::examine_output(name);
    return target.error == 0 ? "writable" : std::strerror(target.error) + std::string(": ") + target.cause;
}

std::string cannot_be_written(const std::string& name, int code) {
    return std::strerror(code) + std::string(": the file \"") + name + "\" cannot be written (" + std::strerror(code) + ")";
}

TEST(OutputCheck, ASocketIsRefused) {
    const TempFolder folder("output_check");
    const std::string name = folder.file("socket");
    test_support::make_socket(name);
    EXPECT_EQ(cause_of(name), cannot_be_written(name, ENXIO));
}

TEST(OutputCheck, ADescriptorOfTheProgramThatIsNotOpenIsRefused) {
    const int closed = ::dup(STDERR_FILENO);
    ASSERT_GE(closed, 0);
    ::close(closed);
    const std::string number = std::to_string(closed);
    for (const std::string& name : {"/dev/fd/" + number, "/proc/self/fd/" + number}) {
        EXPECT_EQ(cause_of(name), std::strerror(EBADF) + std::string(": descriptor ") + number + " of the program is not open");
    }
}

// The file of a running program: its system refuses to write it.
TEST(OutputCheck, TheFileOfARunningProgramIsRefusedAndLeftAsItWas) {
    const TempFolder folder("output_check");
    const std::string program = folder.file("waiting");
    fs::copy_file("/bin/sleep", program);
    const std::string before = read_file(program);
    char* arguments[] = {const_cast<char*>("waiting"), const_cast<char*>("30"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ), 0);
    const std::string cause = cause_of(program);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(cause, cannot_be_written(program, ETXTBSY));
    EXPECT_EQ(read_file(program), before);
}

TEST(OutputCheck, AnAppendOnlyFileIsRefusedAndLeftAsItWas) {
    const TempFolder folder("output_check");
    const std::string name = folder.file("log");
    write_file(name, "earlier lines\n");
    {
        const util::FileDescriptor file(::open(name.c_str(), O_RDONLY));
        int flags = 0;
        if (::ioctl(file.get(), FS_IOC_GETFLAGS, &flags) != 0) GTEST_SKIP() << "no file flags here";
        flags |= FS_APPEND_FL;
        if (::ioctl(file.get(), FS_IOC_SETFLAGS, &flags) != 0) {
            GTEST_SKIP() << "cannot make a file append-only here: " << std::strerror(errno)
                         << (::geteuid() == 0 ? "" : " (the tests do not run as root)");
        }
    }
    const std::string cause = cause_of(name);
    {
        const util::FileDescriptor file(::open(name.c_str(), O_RDONLY));
        int flags = 0;
        ::ioctl(file.get(), FS_IOC_GETFLAGS, &flags);
        flags &= ~FS_APPEND_FL;
        ::ioctl(file.get(), FS_IOC_SETFLAGS, &flags);
    }
    EXPECT_EQ(cause, std::strerror(EPERM) + std::string(": the file \"") + name + "\" may not be written (" +
                         std::strerror(EPERM) + ")");
    EXPECT_EQ(read_file(name), "earlier lines\n");
}

TEST(OutputCheck, TheTerminalOfAProcessWithoutOneIsRefused) {
    const std::string said = test_support::in_child_process([] {
        if (::setsid() < 0) return std::string("no new session");
        return cause_of("/dev/tty");
    });
    EXPECT_EQ(said, cannot_be_written("/dev/tty", ENXIO));
}

// Opened and closed by a check, a FIFO would tell its reader that the input ended; without a
// reader, opening it would wait. It is asked, not opened, and written once a reader comes.
TEST(OutputCheck, AFifoWithoutAReaderPassesWithoutWaiting) {
    const TempFolder folder("output_check");
    const std::string name = folder.file("fifo");
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    const util::OutputTarget target = util::examine_output(name);
    EXPECT_EQ(target.error, 0) << target.cause;
    EXPECT_EQ(target.route, util::OutputRoute::device);
}

TEST(OutputCheck, AWritableFileIsCheckedWithoutBeingChanged) {
    const TempFolder folder("output_check");
    const std::string name = folder.file("result.out");
    write_file(name, "earlier result\n");
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    EXPECT_EQ(cause_of(name), "writable");
    struct stat after {};
    ASSERT_EQ(::stat(name.c_str(), &after), 0);
    EXPECT_EQ(read_file(name), "earlier result\n");
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

// A file server holds a read lease on a client's cached copy; an open for writing that must not
// wait is told to come back once the lease is given back. The file can be written.
TEST(OutputCheck, AFileUnderAnotherProcesssLeaseIsNotRefused) {
    const TempFolder folder("output_check");
    const std::string name = folder.file("leased.out");
    write_file(name, "earlier result\n");
    const test_support::LeaseHolder server(name);
    if (!server.holds()) GTEST_SKIP() << "no leases on this file system";
    const util::OutputTarget target = util::examine_output(name);
    EXPECT_EQ(target.error, 0) << target.cause;
    EXPECT_EQ(target.route, util::OutputRoute::replace);
    EXPECT_EQ(read_file(name), "earlier result\n");
}

}  // namespace
