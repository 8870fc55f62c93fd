/*
 * Tests command_words, run_command and S_SYSTEM by running real programs (true, false, sh, touch).
 * The tests check results, console messages, what the child reads as standard input, and which
 * files appear. ScratchDirectory gives a test a private folder that is removed at scope end.
 * InDirectory makes it the current directory for commands that create relative names. Captured
 * standard output checks the texts written for failures.
 */
#include "vard/platform/command.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vard {
namespace {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary folder, removed with its contents.
class ScratchDirectory {
public:
    ScratchDirectory() {
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's name.
        std::string pattern = (fs::temp_directory_path() / "vard_platform_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing when removal fails.
        fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Makes a directory the current one for its lifetime.
class InDirectory {
public:
    // The previous directory is saved before the change and restored by the destructor.
    explicit InDirectory(const fs::path& directory) : previous_(fs::current_path()) { fs::current_path(directory); }
    ~InDirectory() { fs::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    fs::path previous_;
};

// A missing or empty file gives an empty line.
std::string first_line_of(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(CommandWords, SplitsAtBlanksAndKeepsQuotedParts) {
    // The cases cover tabs, quotes inside a word, an empty quoted word, an unclosed quote and
    // shell characters that stay literal.
    const struct {
        std::string command;
        std::vector<std::string> words;
    } cases[] = {
        {"gnuplot kqgnucmd.tmp kqgnupri.tmp", {"gnuplot", "kqgnucmd.tmp", "kqgnupri.tmp"}},
        {"  a\t b   ", {"a", "b"}},
        {"\"two words\" three", {"two words", "three"}},
        {"x\"y z\"w", {"xy zw"}},
        {"a \"\" b", {"a", "", "b"}},
        {"open \"quote runs to the end ", {"open", "quote runs to the end "}},
        {"a;b `c` $HOME", {"a;b", "`c`", "$HOME"}},
        {"", {}},
        {"    ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(command_words(c.command), c.words) << c.command;
}

TEST(RunCommand, ResultTellsHowTheProgramEnded) {
    const struct {
        std::vector<std::string> arguments;
        int result;
    } cases[] = {
        {{"true"}, 0},
        {{"false"}, 1},
        {{"sh", "-c", "exit 7"}, 7},
        {{"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
    };
    // "kill -TERM $$" makes the shell signal itself, giving 128 plus the signal number.
    for (const auto& c : cases) EXPECT_EQ(run_command(c.arguments), c.result) << c.arguments.back();
}

TEST(RunCommand, ProgramThatCannotStartGivesErrorNumberAndItsText) {
    // report_start_failure writes the system's text on the console, here with a leading blank and
    // a newline.
    testing::internal::CaptureStdout();
    const std::vector<std::string> arguments = {"no-such-program-of-this-suite", "x"};
    EXPECT_EQ(run_command(arguments), ENOENT);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " No such file or directory\n");
}

TEST(RunCommand, EmptyArgumentVectorIsRefused) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_command({}), EINVAL);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Invalid argument\n");
}

TEST(RunCommand, ArgumentsReachTheProgramVerbatim) {
    const ScratchDirectory scratch;
    // If the name reached a shell, the backquotes or $( ) would create c or d.
    const fs::path odd = scratch.path() / "a;b `touch c` $(touch d) \"e\"";
    const std::vector<std::string> arguments = {"touch", odd.string()};
    EXPECT_EQ(run_command(arguments), 0);
    EXPECT_TRUE(fs::exists(odd));
    // A command run by a shell would create c in the current directory, so that is checked too.
    EXPECT_FALSE(fs::exists("c"));
    EXPECT_FALSE(fs::exists(scratch.path() / "c"));
    EXPECT_FALSE(fs::exists(scratch.path() / "d"));
}

// What the started program finds on its standard input: "terminal" or the file it reads.
std::string child_input_seen(ChildInput input, const ScratchDirectory& scratch) {
    const fs::path report = scratch.path() / "input";
    // "sh" fills $0, so the report path is $1. The script writes "terminal" or the target of its
    // descriptor 0.
    const std::vector<std::string> arguments = {
        "sh", "-c", "if [ -t 0 ]; then echo terminal; else readlink /proc/self/fd/0; fi > \"$1\"", "sh",
        report.string()};
    EXPECT_EQ(run_command(arguments, input), 0);
    return first_line_of(report);
}

TEST(RunCommand, NullDeviceInputGivesTheProgramAnEmptyInput) {
    const ScratchDirectory scratch;
    EXPECT_EQ(child_input_seen(ChildInput::null_device, scratch), "/dev/null");
}

TEST(RunCommand, TerminalOrNullNeverPassesOnAPipedInput) {
    const ScratchDirectory scratch;
    const bool own_input_is_terminal = ::isatty(STDIN_FILENO) != 0;
    const int terminal = ::open("/dev/tty", O_RDONLY);
    if (terminal >= 0) ::close(terminal);
    // The child gets our terminal input if we have one, else /dev/tty if it opens, else /dev/null.
    const std::string expected = own_input_is_terminal || terminal >= 0 ? "terminal" : "/dev/null";
    EXPECT_EQ(child_input_seen(ChildInput::terminal_or_null, scratch), expected);
}

TEST(RunCommand, InheritedInputIsOurs) {
    const ScratchDirectory scratch;
    // An inherited pipe or file shows the same /proc link target in the child.
    const std::string ours = ::isatty(STDIN_FILENO) ? "terminal" : fs::read_symlink("/proc/self/fd/0").string();
    EXPECT_EQ(child_input_seen(ChildInput::inherited, scratch), ours);
}

TEST(SystemCommand, RunsWordsWithoutCommandInterpreter) {
    const ScratchDirectory scratch;
    const InDirectory inside(scratch.path());
    // Each word reaches touch literally: ";", "|" and "$(" become parts of file names, the tab
    // splits "$(echo" from "d)", and the quoted "e f" makes one file.
    EXPECT_EQ(S_SYSTEM("touch a;touch b|c $(echo\td) \"e f\""), 0);
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(scratch.path())) made.push_back(entry.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"$(echo", "a;touch", "b|c", "d)", "e f"}));
}

TEST(SystemCommand, NonzeroExitStatusIsAFailure) {
    EXPECT_EQ(S_SYSTEM("false"), 1);
    // Trailing blanks add no word, and an all-blank command starts nothing and gives 0.
    EXPECT_EQ(S_SYSTEM("true   "), 0);
    EXPECT_EQ(S_SYSTEM("   "), 0);
}

// "touch <file>" padded with blanks and ended by one more word so that the command has
// exactly `significant` significant characters, then trailing blanks.
std::string padded_touch(const fs::path& file, std::size_t significant) {
    // The blanks fill up to one less than `significant`, and the final "z" makes the count exact;
    // touch then also creates z in the current directory.
    std::string command = "touch " + file.string() + " ";
    command += std::string(significant - command.size() - 1, ' ');
    command += "z";
    return command + std::string(20, ' ');
}

TEST(SystemCommand, RunsUpTo1024SignificantCharacters) {
    const ScratchDirectory scratch;
    const fs::path made = scratch.path() / "made";
    // The current directory is the scratch folder, so the extra file z lands there.
    const InDirectory inside(scratch.path());
    EXPECT_EQ(S_SYSTEM(padded_touch(made, 1024)), 0);
    EXPECT_TRUE(fs::exists(made));
}

TEST(SystemCommand, RefusesMoreThan1024SignificantCharacters) {
    const ScratchDirectory scratch;
    const fs::path made = scratch.path() / "made";
    testing::internal::CaptureStdout();
    // No InDirectory is needed: a refused command starts nothing, so neither made nor z appears.
    EXPECT_EQ(S_SYSTEM(padded_touch(made, 1025)), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " S_SYSTEM -E- Command line is longer than 1024 characters!\n");
    EXPECT_FALSE(fs::exists(made));
}

}  // namespace
}  // namespace vard
