#pragma once

#include <sys/types.h>

#include <string>

// A file that a file server shares with a client while a program writes it.

namespace test_support {

// Another process that holds a read lease on a file, as a file server with kernel oplocks
// holds one for a client's cached copy. When the system tells it that someone opens the file
// for writing, it gives the lease back at once, or, made to keep it, only when give_back() is
// called (the system breaks it itself after its lease-break time, 45 s by default). The
// process ends with the holder.
class LeaseHolder {
public:
    enum class Giving { at_once, when_told };

    explicit LeaseHolder(const std::string& file, Giving giving = Giving::at_once);
    ~LeaseHolder();
    LeaseHolder(const LeaseHolder&) = delete;
    LeaseHolder& operator=(const LeaseHolder&) = delete;

    // False where the system granted no lease (a file system without leases): the test skips.
    bool holds() const { return held_; }
    // Gives the lease back now.
    void give_back() const;

private:
    pid_t process_ = -1;
    int control_ = -1;  // a byte written gives the lease back; closed, it ends the process
    bool held_ = false;
};

}  // namespace test_support
