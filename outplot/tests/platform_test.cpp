/*
 * Tests the platform layer: Julian day numbers, numbered timers read against given or system clock
 * times, waiting, environment lookup, the current directory, and the search for a file along a
 * path list or PATH, including the lookup of the plotting program. Text results come back in
 * fixed-length strings padded with blanks, and the tests compare them through util::fixed_text.
 * Directory tests run in a per-process scratch tree that SetUp creates and enters and that
 * TearDown leaves and removes. Console messages are compared by capturing standard output.
 */
#include "outplot/platform.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "util/channels.hpp"
#include "util/text.hpp"

namespace outplot {
namespace {

namespace fs = std::filesystem;

// The console channel is flushed before the capture ends, so text it still buffers counts as
// printed by this call and cannot leak into the next capture.
std::string printed_by(const std::function<void()>& call) {
    testing::internal::CaptureStdout();
    call();
    util::flush_channel(util::console_output);
    return testing::internal::GetCapturedStdout();
}

// ---------------------------------------------------------------------------------------
// Julian days and timers

struct JulianCase {
    int day;
    int month;
    int year;
    int julian_day;
};

// The cases cross the 1582 calendar switch, where 4 and 15 October give consecutive numbers, and
// reach back to 1 January of year -4713 as day 0; year 0 is taken as a year, and its first day is
// -1.
TEST(JulianDay, GregorianAndJulianCalendars) {
    const JulianCase cases[] = {
        {1, 1, 2000, 2451545},  {31, 12, 1999, 2451544}, {1, 3, 2000, 2451605},
        {4, 10, 1582, 2299160}, {15, 10, 1582, 2299161}, {1, 1, -4713, 0},
        {1, 1, 0, -1},
    };
    for (const JulianCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
        EXPECT_EQ(S_JULDAY(c.day, c.month, c.year), c.julian_day);
    }
}

// The last field, 1000 ticks per second, is the rate S_DATETIME reports, so the milliseconds read
// as thousandths.
DateTime at(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return {year, month, day, hour, minute, second, millisecond, 1000};
}

struct TimerCase {
    std::string name;
    DateTime start;
    DateTime now;
    double elapsed;
};

// A negative id starts timer 7 and returns 0; the positive id reads the seconds since then across
// day, month and year ends. For example, 23:59:59.500 to 0:00:00.500 is 1.0, and 28 February to 1
// March 2024 spans the leap day, giving two days.
TEST(Timer, ElapsedSecondsAcrossDays) {
    const TimerCase cases[] = {
        {"same day", at(2026, 12, 14, 10, 0, 0, 0), at(2026, 12, 14, 10, 0, 2, 250), 2.25},
        {"across midnight", at(2026, 12, 14, 23, 59, 59, 500), at(2026, 12, 15, 0, 0, 0, 500), 1.0},
        {"across the year", at(2026, 12, 31, 23, 59, 59, 0), at(2027, 1, 1, 0, 0, 1, 0), 2.0},
        {"two days later", at(2024, 2, 28, 12, 0, 0, 0), at(2024, 3, 1, 12, 0, 0, 0), 2 * 86400.0},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S_TIMER_AT(-7, c.start), 0.0);
        EXPECT_NEAR(S_TIMER_AT(7, c.now), c.elapsed, 1e-9);
    }
}

// Id 0 starts timer 1: read through id 1 at 10:00, it gives 7200 seconds since the 8:00 start,
// while timer 100, started at 9:00, reads 3600.
TEST(Timer, TimersAreIndependentAndIdZeroIsTimerOne) {
    EXPECT_EQ(S_TIMER_AT(0, at(2026, 1, 1, 8, 0, 0, 0)), 0.0);
    EXPECT_EQ(S_TIMER_AT(-100, at(2026, 1, 1, 9, 0, 0, 0)), 0.0);
    EXPECT_NEAR(S_TIMER_AT(1, at(2026, 1, 1, 10, 0, 0, 0)), 7200.0, 1e-9);
    EXPECT_NEAR(S_TIMER_AT(100, at(2026, 1, 1, 10, 0, 0, 0)), 3600.0, 1e-9);
}

// Ids past 100 in either sign print the error line and give -1.
TEST(Timer, IdsOutsideTheTableAreRefused) {
    for (const int id : {101, -101}) {
        SCOPED_TRACE(id);
        double result = 0.0;
        EXPECT_EQ(printed_by([&] { result = S_TIMER_AT(id, at(2026, 1, 1, 0, 0, 0, 0)); }),
                  " S_TIMER --E- Timer id outside [-100:100]: " + std::to_string(id) + "\n");
        EXPECT_EQ(result, -1.0);
    }
}

// The live clock allows only range checks; the bound of 60 for second leaves room for a leap
// second.
TEST(Timer, ReadsTheSystemClock) {
    DateTime now;
    S_DATETIME(now);
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.second, 60);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
    EXPECT_EQ(now.count_rate, 1000);
    EXPECT_EQ(S_TIMER(-3), 0.0);
    EXPECT_GE(S_TIMER(3), 0.0);
}

// Timer 99 is read as the wait's timer, so it must show more than the 0.02 seconds waited.
TEST(Wait, ReturnsOnlyWhenItsTimerHasPassedTheTime) {
    S_WAIT(0.02);
    EXPECT_GT(S_TIMER(99), 0.02);
    S_WAIT(-1.0);  // a time already passed returns at once
    EXPECT_GE(S_TIMER(99), 0.0);
}

// ---------------------------------------------------------------------------------------
// Environment and directories

// Sets an environment variable for the life of the object and restores its old value.
class EnvironmentVariable {
public:
    // Any current value is saved first; an empty optional removes the variable, so the undefined
    // case can be tested.
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Restores the saved value, or removes the variable if it had none, so no case's setting
    // reaches the next.
    ~EnvironmentVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Without copies, only one object restores the variable.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct EnvironmentCase {
    std::string name;
    std::optional<std::string> value;
    std::string variable;
    std::size_t text_length;
    std::string text;
};

// S_GETENV pads the value with blanks or cuts it to the text's length, e.g. "some value" into 4
// characters gives "some". The name is the first word of its text, so surrounding blanks and later
// words are ignored; an undefined or empty variable, or a blank name, leaves only blanks.
TEST(Environment, ValueOfAVariable) {
    const EnvironmentCase cases[] = {
        {"defined", "some value", "OUTPLOT_TEST_VARIABLE", 16, "some value"},
        {"cut to the text", "some value", "OUTPLOT_TEST_VARIABLE", 4, "some"},
        {"name with blanks around it", "v", "  OUTPLOT_TEST_VARIABLE and more", 8, "v"},
        {"undefined", std::nullopt, "OUTPLOT_TEST_VARIABLE", 8, ""},
        {"empty", "", "OUTPLOT_TEST_VARIABLE", 8, ""},
        {"blank name", "x", "   ", 8, ""},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentVariable variable("OUTPLOT_TEST_VARIABLE", c.value);
        std::string text(c.text_length, '?');
        S_GETENV(text, c.variable);
        EXPECT_EQ(text, util::fixed_text(c.text, c.text_length));
    }
}

// Runs the test in a fresh directory tree and goes back to the old directory at its end.
class InScratchDirectory : public testing::Test {
protected:
    // Clears any tree left under the same process id, then builds a root file and one file in each
    // of three subdirectories, one of which has a blank in its name.
    void SetUp() override {
        old_ = fs::current_path();
        // A short name leaves the most room within the length of a full file name.
        root_ = fs::path(testing::TempDir()) / ("outplot_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "other");
        fs::create_directories(root_ / "dir with blank");
        touch("here.txt");
        touch("bin/tool");
        touch("other/tool2");
        touch("dir with blank/tool3");
        fs::current_path(root_);
    }
    // Leaves the tree before deleting it, so the process is not left in a removed directory.
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(root_);
    }
    void touch(const std::string& name) { std::ofstream(root_ / name) << "x\n"; }

    fs::path old_;
    fs::path root_;
};

using CurrentDirectory = InScratchDirectory;

TEST_F(CurrentDirectory, IsReturnedBlankPadded) {
    std::string text(2048, '?');
    int status = 99;
    const int length = S_GETCWD(text, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(length, static_cast<int>(root_.string().size()));
    EXPECT_EQ(text, util::fixed_text(root_.string(), 2048));
}

// A 4-character text gets the path's first four characters, status -2, length 4 and the error
// line.
TEST_F(CurrentDirectory, TooLongForTheTextIsCut) {
    std::string text(4, '?');
    int status = 99;
    int length = 0;
    EXPECT_EQ(printed_by([&] { length = S_GETCWD(text, status); }),
              " -E-S_GETCWD- Unsufficient size of returned path string, truncated!\n");
    EXPECT_EQ(status, -2);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(text, root_.string().substr(0, 4));
}

struct SearchCase {
    std::string name;
    std::string file_name;
    std::string path_list;  // "@" stands for the scratch directory
    int status;
    std::string result;     // "@" stands for the scratch directory
};

std::string with_root(std::string text, const fs::path& root) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) text.replace(at, 1, root.string());
    return text;
}

// The search takes full file names of at most 255 characters: the scratch directory's path
// must leave room for the longest name the tests look for in it.
class PathSearch : public InScratchDirectory {
protected:
    void SetUp() override {
        InScratchDirectory::SetUp();
        // sizeof counts the closing zero, hence the minus 1. The longest name is 21 characters, so
        // the test runs only when the scratch path has at most 234 characters.
        constexpr std::size_t longest_name = sizeof "/dir with blank/tool3" - 1;
        if (root_.string().size() + longest_name > 255) {
            // TearDown still runs after a skip in SetUp, so the tree is removed.
            GTEST_SKIP() << "the temporary folder's path is too long for full file names of at most 255 characters: "
                         << root_.string().size() << " characters in " << root_;
        }
    }
};

// The current directory comes before the list, so "here.txt" is found there with an absolute name
// although the list names "bin". Relative entries give relative results, missing directories are
// passed over, quotes let an entry hold blanks, leading blanks of the name are dropped, and an
// absolute name is checked only where it stands.
TEST_F(PathSearch, CurrentDirectoryThenTheEntries) {
    const SearchCase cases[] = {
        {"in the current directory", "here.txt", "bin", 0, "@/here.txt"},
        {"a directory counts", "bin", "", 0, "@/bin"},
        {"relative entry", "tool", "nothing:bin", 0, "bin/tool"},
        {"absolute entry", "tool2", "@/bin:@/other", 0, "@/other/tool2"},
        {"first entry wins", "tool", "@/bin:bin", 0, "@/bin/tool"},
        {"quoted entry with a blank", "tool3", "'@/dir with blank'", 0, "@/dir with blank/tool3"},
        {"double-quoted entry", "tool3", " \"@/dir with blank\" ", 0, "@/dir with blank/tool3"},
        {"leading blanks of the name", "   tool", "bin", 0, "bin/tool"},
        {"not found", "missing", "bin:other", -1, ""},
        {"blank path list", "tool", "   ", -1, ""},
        {"absolute name", "@/other/tool2", "", 0, "@/other/tool2"},
        {"absolute name not searched along the path", "/tool2", "@/other", -1, ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string result(512, '?');
        int length = -5;
        int status = 99;
        EXPECT_EQ(printed_by([&] { S_FPATH(with_root(c.file_name, root_), with_root(c.path_list, root_), result,
                                           length, status); }),
                  "");
        EXPECT_EQ(status, c.status);
        const std::string expected = with_root(c.result, root_);
        EXPECT_EQ(result, util::fixed_text(expected, 512));
        EXPECT_EQ(length, static_cast<int>(expected.size()));
    }
}

// here.txt is not in bin, so "." and the empty entries find nothing and each list reaches "..",
// giving the relative "../here.txt".
TEST_F(PathSearch, ParentAndCurrentEntries) {
    fs::current_path(root_ / "bin");
    for (const auto& [path_list, result] :
         {std::pair<std::string, std::string>{"..", "../here.txt"}, {".:..", "../here.txt"}, {"::..", "../here.txt"}}) {
        SCOPED_TRACE(path_list);
        std::string text(256, ' ');
        int length = 0;
        int status = 99;
        S_FPATH("here.txt", path_list, text, length, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(text, util::fixed_text(result, 256));
    }
}

// A blank name gives status -2, length 0 and a blank result; a name longer than the 4-character
// result gives -3 and blanks the result too.
TEST_F(PathSearch, BadArguments) {
    std::string result(16, '?');
    int length = 7;
    int status = 0;
    EXPECT_EQ(printed_by([&] { S_FPATH("   ", "", result, length, status); }),
              " -E-[S_FPATH] Empty file name, nothing to inquire.\n");
    EXPECT_EQ(status, -2);
    EXPECT_EQ(result, std::string(16, ' '));
    EXPECT_EQ(length, 0);

    std::string short_result(4, '?');
    EXPECT_EQ(printed_by([&] { S_FPATH("here.txt", "", short_result, length, status); }),
              " -E-[S_FPATH] Length of file name greater than the returned string.\n");
    EXPECT_EQ(status, -3);
    EXPECT_EQ(short_result, "    ");
}

// Both full names are 256 characters, one past the limit: first "/" and 255 letters, then the
// scratch path, "/" and 255 minus its length in letters. The second message shows directory and
// name apart.
TEST_F(PathSearch, NamesBeyondTheLengthLimit) {
    const std::string long_absolute = "/" + std::string(255, 'a');
    std::string result(512, ' ');
    int length = 0;
    int status = 0;
    EXPECT_EQ(printed_by([&] { S_FPATH(long_absolute, "", result, length, status); }),
              " -E-[S_FPATH] Too long full file name:\n [" + long_absolute + "]\n");
    EXPECT_EQ(status, -1);

    const std::string long_name(255 - root_.string().size(), 'b');
    const std::string printed = printed_by([&] { S_FPATH(long_name, "", result, length, status); });
    EXPECT_EQ(printed, " -E-[S_FPATH] Too long full file name:\n PATH = [" + root_.string() + "]\n NAME = [" +
                           long_name + "]\n");
    EXPECT_EQ(status, -1);
}

// The entry that does not exist is passed over, and the tool is found in the second entry with an
// absolute result.
TEST_F(PathSearch, AlongThePathVariable) {
    const EnvironmentVariable path("PATH", "/nonexistent:" + (root_ / "other").string());
    std::string result(256, ' ');
    int length = 0;
    int status = 99;
    S_FPATHENV("tool2", result, length, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(result, util::fixed_text((root_ / "other" / "tool2").string(), 256));
}

// The program is found along PATH and again from its own directory, with nothing printed either
// time.
TEST_F(PathSearch, PlotterFoundGivesNoNotice) {
    touch("other/vistrel");
    const EnvironmentVariable path("PATH", (root_ / "other").string());
    bool found = false;
    EXPECT_EQ(printed_by([&] { found = look_for_plotter(); }), "");
    EXPECT_TRUE(found);
    fs::current_path(root_ / "other");
    EXPECT_EQ(printed_by([&] { found = look_for_plotter(); }), "");
    EXPECT_TRUE(found);
}

// With PATH leading only to bin, the notice ends with plotter_download_address and the result is
// false.
TEST_F(PathSearch, PlotterMissingGivesTheNotice) {
    const EnvironmentVariable path("PATH", (root_ / "bin").string());
    bool found = true;
    EXPECT_EQ(printed_by([&] { found = look_for_plotter(); }),
              " VISTREL.EXE was not found on the path.\n Be sure that you have this program.\n"
              " Otherwise, freely download it from:\n " +
                  std::string(plotter_download_address) + "\n");
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace outplot
