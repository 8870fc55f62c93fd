#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace graphics::testing_support {

// A stand-in for gnuplot, first on the PATH while it exists. When run it copies the plot
// files into the folder "seen" of the current directory, and notes there its arguments
// ("arguments"), the permission bits of the files ("modes") and what its standard input is
// ("input": "terminal" or the file); then it ends with the given status.
class FakeGnuplot {
public:
    FakeGnuplot(const std::filesystem::path& folder, int status)
        : previous_path_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
        std::filesystem::create_directories(folder);
        const std::filesystem::path program = folder / "gnuplot";
        std::ofstream(program) << "#!/bin/sh\n"
                                  "mkdir -p seen\n"
                                  "printf '%s\\n' \"$@\" > seen/arguments\n"
                                  "cp kqgnu* seen/ 2>/dev/null\n"
                                  "stat -c '%a %n' kqgnu* > seen/modes\n"
                                  "if [ -t 0 ]; then echo terminal; else readlink /proc/self/fd/0; fi > seen/input\n"
                                  "exit "
                               << status << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        ::setenv("PATH", (folder.string() + ":" + previous_path_).c_str(), 1);
    }
    ~FakeGnuplot() { ::setenv("PATH", previous_path_.c_str(), 1); }
    FakeGnuplot(const FakeGnuplot&) = delete;
    FakeGnuplot& operator=(const FakeGnuplot&) = delete;

    static bool ran() { return std::filesystem::exists("seen/arguments"); }

private:
    std::string previous_path_;
};

}  // namespace graphics::testing_support
