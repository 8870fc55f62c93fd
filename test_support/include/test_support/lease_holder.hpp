#pragma once

#include <sys/types.h>

#include <string>

// A file that a file server shares with a client while a program writes it.

namespace test_support {

// Another process that holds a read lease on a file, as a file server with kernel oplocks
// holds one for a client's cached copy, and gives it back at once when the system tells it
// that someone opens the file for writing. The process ends with the holder.
class LeaseHolder {
public:
    explicit LeaseHolder(const std::string& file);
    ~LeaseHolder();
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;

    // False where the system granted no lease (a file system without leases): the test skips.
    bool holds() const { return held_; }

private:
    pid_t process_ = -1;
    int stop_ = -1;  // closed to end the process
    bool held_ = false;
};

}  // namespace test_support
