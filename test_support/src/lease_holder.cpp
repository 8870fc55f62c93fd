#include "test_support/lease_holder.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace test_support {

namespace {

// The descriptor that holds the lease, for the signal handler of the lease holder's process.
volatile sig_atomic_t leased_descriptor = -1;

// The system's word that a writer comes: the lease is given back, as a file server gives back
// a client's oplock once the client has written back its changes.
void give_back_lease(int) { ::fcntl(leased_descriptor, F_SETLEASE, F_UNLCK); }

// The body of the lease holder's process: only calls that are safe after a fork.
[[noreturn]] void hold_lease(const std::string& file, int ready, int stop) {
    struct sigaction action {};
    action.sa_handler = give_back_lease;
    ::sigemptyset(&action.sa_mask);
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    leased_descriptor = descriptor;
    const bool held = descriptor >= 0 && ::sigaction(SIGIO, &action, nullptr) == 0 &&
                      ::fcntl(descriptor, F_SETLEASE, F_RDLCK) == 0;
    const char answer = held ? '1' : '0';
    if (::write(ready, &answer, 1) != 1) ::_exit(1);
    char ignored = 0;
    while (::read(stop, &ignored, 1) != 0) {
        // A signal interrupts the wait; only the closed end of the pipe ends it.
    }
    ::_exit(0);
}

}  // namespace

LeaseHolder::LeaseHolder(const std::string& file) {
    int ready[2] = {-1, -1};
    int stop[2] = {-1, -1};
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(stop, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    process_ = ::fork();
    if (process_ < 0) throw std::runtime_error("fork failed");
    if (process_ == 0) {
        ::close(stop[1]);
        hold_lease(file, ready[1], stop[0]);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    char answer = '0';
    held_ = ::read(ready[0], &answer, 1) == 1 && answer == '1';
    ::close(ready[0]);
}

LeaseHolder::~LeaseHolder() {
    ::close(stop_);
    int status = 0;
    for (pid_t ended = -1; ended < 0;) {
        ended = ::waitpid(process_, &status, 0);
        if (ended < 0 && errno != EINTR) break;
    }
}

}  // namespace test_support
