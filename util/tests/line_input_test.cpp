/*
 * Tests i05rsl, which reads one record from a channel into a fixed-length string, cuts it at the
 * first comment mark, blanks the rest, and reports the kept length and a status. It also tests
 * i05rsld, which does the same but uses the line's incoming text as the default answer.
 * Table-driven cases write a file through testing_support::open_data on one channel and read it
 * line by line. Separate tests cover a zero-length line, read errors and non-positive channel
 * numbers. Status 0 means a line was read, 1 the end of input, -1 a read error, and -2 a line of
 * length zero.
 */
#include "util/line_input.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/line_reading.hpp"
#include "util/channels.hpp"

namespace util {
namespace {

constexpr int data_channel = 31;

void open_data(const std::string& content) { testing_support::open_data(data_channel, content); }

using testing_support::Line;

// One file's content and the results expected from successive reads, each giving the line text
// before padding, its length and its status.
struct ReadCase {
    std::string name;
    std::string content;
    std::size_t line_length;
    std::string terminators;
    std::vector<Line> lines;
};

// Reads the file's lines one call after another and compares each result.
void expect_lines(const ReadCase& c, bool with_default, const std::string& default_text = "") {
    SCOPED_TRACE(c.name);
    open_data(c.content);
    for (const Line& expected : c.lines) {
        // The line is seeded with the default and padded with blanks to line_length, which must
        // not be shorter than the default; length and status start at -99, so a call that leaves
        // them unset fails the checks.
        std::string line = default_text + std::string(c.line_length - default_text.size(), ' ');
        int length = -99;
        int status = -99;
        if (with_default) {
            i05rsld(data_channel, line, length, c.terminators, status);
        } else {
            i05rsl(data_channel, line, length, c.terminators, status);
        }
        // The expected text is padded to the full width, because every position after the kept
        // text must be blank.
        EXPECT_EQ(line, expected.text + std::string(c.line_length - expected.text.size(), ' '));
        EXPECT_EQ(length, expected.length);
        EXPECT_EQ(status, expected.status);
    }
    close_channel(data_channel);
}

TEST(LineReader, CutsAtCommentMarksAndReportsTheEnd) {
    // The length excludes trailing blanks, so "  1.5 2.0 " before the mark gives 9. Letter marks
    // match either case, so "C" cuts "abc def" at "c". The record is cut to the line's width
    // before marks are sought, so a mark past column 4 is not seen.
    const ReadCase cases[] = {
        {"comment after values", "  1.5 2.0 ! comment\n", 20, "!", {{"  1.5 2.0", 9, 0}, {"", 0, 1}}},
        {"comment only", "! only a comment\n", 20, "!", {{"", 0, 0}}},
        {"mark in the first column of a value line", "!\nx\n", 5, "!", {{"", 0, 0}, {"x", 1, 0}}},
        {"several marks", "a # b ! c\n", 12, "!#", {{"a", 1, 0}}},
        {"letters without regard to case", "abc def\n", 10, "C", {{"ab", 2, 0}}},
        {"blank mark set cuts nothing", "a ! b\n", 8, "   ", {{"a ! b", 5, 0}}},
        {"empty mark set cuts nothing", "a ! b\n", 8, "", {{"a ! b", 5, 0}}},
        {"longer record is cut", "abcdefghij\n", 4, "!", {{"abcd", 4, 0}}},
        {"mark beyond the cut is not seen", "abcdef!\n", 4, "!", {{"abcd", 4, 0}}},
        {"shorter record is padded", "ab\n", 6, "!", {{"ab", 2, 0}}},
        {"blank and TAB record", " \t \t\n", 6, "!", {{"", 0, 0}}},
        {"TAB inside a line stays", "a\tb\n", 5, "", {{"a\tb", 3, 0}}},
        {"carriage return before the line end", "a b\r\n", 6, "!", {{"a b", 3, 0}}},
        {"empty file", "", 6, "!", {{"", 0, 1}, {"", 0, 1}}},
        {"empty lines", "\n\nz", 6, "!", {{"", 0, 0}, {"", 0, 0}, {"z", 1, 0}, {"", 0, 1}}},
        {"last line without a line end", "x 1\ny 2", 6, "!", {{"x 1", 3, 0}, {"y 2", 3, 0}, {"", 0, 1}}},
    };
    for (const ReadCase& c : cases) expect_lines(c, false);
}

TEST(LineReader, LineOfLengthZeroIsRejected) {
    open_data("abc\n");
    std::string line;
    int length = -99;
    int status = -99;
    // An empty target string yields status -2 and consumes nothing from the channel.
    i05rsl(data_channel, line, length, "!", status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(length, 0);
    // Nothing was read: the record is still there for the next call.
    std::string next(3, ' ');
    i05rsl(data_channel, next, length, "!", status);
    EXPECT_EQ(next, "abc");
    close_channel(data_channel);
}

TEST(LineReader, ReadErrorGivesABlankLineAndTheErrorLine) {
    // Closing the channel first makes the read fail: the line is blanked to its existing 8
    // characters, and an error line with the code in braces goes to standard output.
    close_channel(data_channel);
    std::string line = "leftover";
    int length = -99;
    int status = -99;
    testing::internal::CaptureStdout();
    i05rsl(data_channel, line, length, "!", status);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, -1);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(line, "        ");
    EXPECT_TRUE(printed.starts_with(" I05RSL ---E- Error code: {")) << printed;
    EXPECT_TRUE(printed.ends_with("}.\n")) << printed;
}

TEST(LineReaderDeathTest, NonPositiveChannelEndsTheProgramWithAFailure) {
    // Both zero and a negative number stop the program with exit status 1 instead of returning a
    // status.
    for (const int channel : {0, -5}) {
        SCOPED_TRACE(channel);
        EXPECT_EXIT(
            {
                // The message goes to standard output; join it to standard error, which
                // the death test examines.
                dup2(STDERR_FILENO, STDOUT_FILENO);
                std::string line(10, ' ');
                int length = 0;
                int status = 0;
                i05rsl(channel, line, length, "!", status);
            },
            testing::ExitedWithCode(1), testing::Eq(" I05RSL ---E- Zero or negative input channel number!\n"));
    }
}

TEST(LineReaderWithDefault, EmptyAnswersGiveTheDefault) {
    // When the answer is empty, blank or only a comment, or the input has ended, the default "12"
    // is kept with its length 2; at the end of input the status is still 1.
    const ReadCase cases[] = {
        {"empty record", "\n", 10, "!", {{"12", 2, 0}}},
        {"comment only", "!x\n", 10, "!", {{"12", 2, 0}}},
        {"blank record", "   \n", 10, "!", {{"12", 2, 0}}},
        {"answer replaces the default", " 7 ! seven\n", 10, "!", {{" 7", 2, 0}}},
        {"end of the input", "", 10, "!", {{"12", 2, 1}}},
    };
    for (const ReadCase& c : cases) expect_lines(c, true, "12");
}

TEST(LineReaderWithDefault, DefaultIsCutLikeAnAnswer) {
    // The default is cut just as a read line is: "5 ! five" keeps "5", and a default that is only
    // a comment becomes empty.
    expect_lines({"default holding a mark", "\n", 12, "!", {{"5", 1, 0}}}, true, "5 ! five");
    expect_lines({"default that is a comment", "\n", 12, "!", {{"", 0, 0}}}, true, "! none");
}

TEST(LineReaderWithDefault, BlankDefaultGivesABlankLine) {
    expect_lines({"blank default", "\n", 6, "!", {{"", 0, 0}}}, true, "");
}

TEST(LineReaderWithDefault, KeepsAtMost256CharactersOfTheDefault) {
    // Only the first 256 characters of the 300-character default are kept; the line is 300 wide,
    // so the rest is blanked.
    const std::string long_default(300, 'x');
    expect_lines({"long default", "\n", 300, "!", {{std::string(256, 'x'), 256, 0}}}, true, long_default);
}

TEST(LineReaderWithDefault, ReadErrorGivesTheDefault) {
    // On a read error the default stays in the line with its length 2, whereas i05rsl blanks the
    // line.
    close_channel(data_channel);
    std::string line = "42        ";
    int length = -99;
    int status = -99;
    testing::internal::CaptureStdout();
    i05rsld(data_channel, line, length, "!", status);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(line, "42        ");
    EXPECT_EQ(length, 2);
    EXPECT_EQ(status, -1);
}

}  // namespace
}  // namespace util
