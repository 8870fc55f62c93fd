#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "keyword_table.hpp"

// Death-test children that play the engine's start: a current directory of their own, the
// answers of the user in a file on standard input, and the console (standard output) joined to
// standard error, which the death test compares.

namespace vard::testing_support {

// The scratch files and folders of the test process, each removed when the process that made it
// ends. A death-test child inherits the paths its parent made and leaves them alone, as the
// parent still reads what the child wrote there; the paths the child makes itself are its own,
// unknown to the parent, and go when the child exits.
class ScratchRegistry {
public:
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;
    static ScratchRegistry& instance() {
        static ScratchRegistry registry;
        return registry;
    }
    void add(const std::string& path) { paths_.push_back({path, getpid()}); }
    ~ScratchRegistry() {
        std::error_code ignored;
        for (const Scratch& scratch : paths_)
            if (scratch.maker == getpid()) std::filesystem::remove_all(scratch.path, ignored);
    }

private:
    struct Scratch {
        std::string path;
        pid_t maker;
    };
    ScratchRegistry() = default;
    std::vector<Scratch> paths_;
};

// A fresh path in the temporary folder, named after the test and this process, so that a
// death-test child that re-executes the test makes its own.
inline std::string scratch_path(const std::string& tag) {
    static int serial = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds a slash.
    std::string name = test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    std::string path = testing::TempDir() + "vard_" + name + "_" + tag + "_" + std::to_string(getpid()) + "_" +
                       std::to_string(++serial);
    ScratchRegistry::instance().add(path);
    return path;
}

inline void write_file(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A new empty directory; its path ends with a slash. mkdtemp picks a name no one holds, so a
// folder left over by an earlier run (whose process had the same id) can never be in the way.
inline std::string make_directory(const std::string& tag) {
    std::string path = scratch_path(tag) + "_XXXXXX";
    if (mkdtemp(path.data()) == nullptr) {
        std::perror(("cannot make the test folder " + path).c_str());
        std::abort();
    }
    ScratchRegistry::instance().add(path);
    return path + "/";
}

// Runs in the child: the directory becomes the current one, the answers come from standard
// input, neither VARD nor TEVRA points anywhere, and the table starts afresh.
inline void start_engine(const std::string& directory, const std::string& answers) {
    const std::string answers_path = scratch_path("answers");
    write_file(answers_path, answers);
    const int input = open(answers_path.c_str(), O_RDONLY);
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0 ||
        chdir(directory.c_str()) != 0) {
        std::abort();
    }
    close(input);
    unlink(answers_path.c_str());
    unsetenv("VARD");
    unsetenv("TEVRA");
    reset_keyword_table();
}

inline std::string status_letter(EntryStatus status) { return std::string(1, static_cast<char>(status)); }

// "KEYWORD status [value] [default]" with the values' significant parts, for the child to print.
inline std::string describe(std::string_view keyword) {
    const KeywordEntry& entry = table_entry(keyword);
    auto significant = [](const std::string& text) {
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    return std::string(keyword) + " " + status_letter(entry.status) + " [" + significant(entry.value) +
           "] [" + significant(entry.default_text) + "]\n";
}

inline void print(const std::string& text) { std::fputs(text.c_str(), stdout); }

// The line the table writes when it rejects a value: list-directed, so a leading blank.
inline std::string invalid_line(const std::string& keyword) {
    return "  Invalid input parameter  " + keyword + std::string(7 - keyword.size(), ' ') + "\n";
}

inline const std::string not_found_line = "  Configuration file not found, dialogue mode assumed \n";

}  // namespace vard::testing_support
