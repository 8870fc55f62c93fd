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

// The same word to a holder that keeps the lease until it is told to give it back: heard, and
// nothing more (left alone, the signal would end the process).
void keep_lease(int) {}

// The body of the lease holder's process: only calls that are safe after a fork.
[[noreturn]] void hold_lease(const std::string& file, LeaseHolder::Giving giving, int ready, int control) {
    struct sigaction action {};
    action.sa_handler = giving == LeaseHolder::Giving::at_once ? give_back_lease : keep_lease;
    ::sigemptyset(&action.sa_mask);
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    leased_descriptor = descriptor;
    const bool held = descriptor >= 0 && ::sigaction(SIGIO, &action, nullptr) == 0 &&
                      ::fcntl(descriptor, F_SETLEASE, F_RDLCK) == 0;
    const char answer = held ? '1' : '0';
    if (::write(ready, &answer, 1) != 1) ::_exit(1);
    for (;;) {
        char told = 0;
        const ssize_t got = ::read(control, &told, 1);
        // A signal interrupts the wait; only the closed end of the pipe ends it.
        if (got == 0) ::_exit(0);
        if (got == 1) ::fcntl(descriptor, F_SETLEASE, F_UNLCK);
    }
}

}  // namespace

LeaseHolder::LeaseHolder(const std::string& file, Giving giving) {
    int ready[2] = {-1, -1};
    int control[2] = {-1, -1};
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(control, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    process_ = ::fork();
    if (process_ < 0) throw std::runtime_error("fork failed");
    if (process_ == 0) {
        ::close(control[1]);
        hold_lease(file, giving, ready[1], control[0]);
    }
    ::close(ready[1]);
    ::close(control[0]);
    control_ = control[1];
    char answer = '0';
    held_ = ::read(ready[0], &answer, 1) == 1 && answer == '1';
    ::close(ready[0]);
}

LeaseHolder::~LeaseHolder() {
    ::close(control_);
    int status = 0;
    for (pid_t ended = -1; ended < 0;) {
        ended = ::waitpid(process_, &status, 0);
        if (ended < 0 && errno != EINTR) break;
    }
}

void LeaseHolder::give_back() const {
    const char word = 'g';
    if (::write(control_, &word, 1) != 1) throw std::runtime_error("the lease holder cannot be told");
}

}  // namespace test_support
