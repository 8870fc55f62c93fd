/*
 * Runs the line readers i05rsl and i05rsld over channel contents written by the support helper,
 * and checks the padded line text, its length and the status after each call. Each case lists the
 * results of consecutive calls on one freshly opened channel. The tables show status 0 for a line
 * with text or blanks, 1 at end of input, 2 for a comment-only line, 3 for a last line with text
 * but no line end, and -1 with a message after a failed read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/line_reading.hpp"
#include "util/channels.hpp"
#include "util/line_input.hpp"

// outplot's build of the line reader: statuses for a line of comment only and for a last line
// without a line end, and its own line for a failed read.

namespace util {
namespace {

// Every test here uses this channel; FailedReadGivesItsOwnLine closes it first so that the read
// fails.
constexpr int data_channel = 31;

using testing_support::Line;

struct ReadCase {
    std::string name;
    std::string content;
    // Characters that start a comment; the "no comment marks" case passes blanks, so its "!" stays
    // in the text.
    std::string terminators;
    // One entry per call, in call order; the last entry of most cases is the end-of-input result.
    std::vector<Line> lines;
};

// Expected texts are padded to this width before comparing, so none may be longer than 20
// characters.
constexpr std::size_t line_length = 20;

void open_data(const std::string& content) { testing_support::open_data(data_channel, content); }

// Reads the lines one call after another, with or without a default, and compares each result.
void expect_lines(const ReadCase& c, const std::string& default_text = "") {
    SCOPED_TRACE(c.name);
    open_data(c.content);
    for (const Line& expected : c.lines) {
        // The buffer holds the default and then blanks, e.g. "12" and 18 blanks, which is where
        // i05rsld finds its default.
        std::string line = default_text + std::string(line_length - default_text.size(), ' ');
        // A call that leaves length or status unset fails the checks below.
        int length = -99;
        int status = -99;
        if (default_text.empty()) {
            i05rsl(data_channel, line, length, c.terminators, status);
        } else {
            i05rsld(data_channel, line, length, c.terminators, status);
        }
        EXPECT_EQ(line, expected.text + std::string(line_length - expected.text.size(), ' '));
        EXPECT_EQ(length, expected.length);
        EXPECT_EQ(status, expected.status);
    }
    // Closing lets the next case reopen the channel with new content from its start.
    close_channel(data_channel);
}

TEST(OutplotLineReader, TellsCommentLinesAndAnUnendedLastLine) {
    const ReadCase cases[] = {
        {"comment after values", "  1.5 2.0 ! comment\n", "!", {{"  1.5 2.0", 9, 0}, {"", 0, 1}}},
        {"comment only", "! only a comment\n", "!", {{"", 0, 2}, {"", 0, 1}}},
        {"comment after blanks", "   ! c\n", "!", {{"", 0, 2}}},
        {"blank line", "   \n", "!", {{"", 0, 0}}},
        {"no comment marks", "a ! b\n", "   ", {{"a ! b", 5, 0}}},
        {"last line without a line end", "x 1\ny 2", "!", {{"x 1", 3, 0}, {"y 2", 3, 3}, {"", 0, 1}}},
        {"unended last line of comment only", "x\n! c", "!", {{"x", 1, 0}, {"", 0, 2}, {"", 0, 1}}},
        {"unended last line with a comment", "x ! c", "!", {{"x", 1, 3}, {"", 0, 1}}},
        {"unended last line of blanks", "x\n  ", "!", {{"x", 1, 0}, {"", 0, 0}, {"", 0, 1}}},
        {"empty lines", "\n\nz", "!", {{"", 0, 0}, {"", 0, 0}, {"z", 1, 3}, {"", 0, 1}}},
        {"empty file", "", "!", {{"", 0, 1}, {"", 0, 1}}},
    };
    for (const ReadCase& c : cases) expect_lines(c);
}

// An empty or comment-only answer leaves "12" with length 2, while the status still reports 0 or
// 2. At end of input the status is 1.
TEST(OutplotLineReader, DefaultComesWithTheReadersStatus) {
    const ReadCase cases[] = {
        {"empty answer", "\n", "!", {{"12", 2, 0}}},
        {"comment only", "!x\n", "!", {{"12", 2, 2}}},
        {"answer without a line end", "7", "!", {{"7", 1, 3}, {"12", 2, 1}}},
        {"end of the input", "", "!", {{"12", 2, 1}}},
    };
    for (const ReadCase& c : cases) expect_lines(c, "12");
}

TEST(OutplotLineReader, FailedReadGivesItsOwnLine) {
    // The channel is closed, so both readers take their failure path.
    close_channel(data_channel);
    for (const std::string& default_text : {std::string(), std::string("42")}) {
        std::string line = default_text + std::string(8 - default_text.size(), ' ');
        int length = -99;
        int status = -99;
        testing::internal::CaptureStdout();
        if (default_text.empty()) {
            i05rsl(data_channel, line, length, "!", status);
        } else {
            i05rsld(data_channel, line, length, "!", status);
        }
        // The reader prints this line, sets status -1, and leaves the buffer as it was. The length
        // is that of the default, 0 when there is none.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), " -E-I05RSL- A fatal read error.\n");
        EXPECT_EQ(status, -1);
        EXPECT_EQ(line, default_text + std::string(8 - default_text.size(), ' '));
        EXPECT_EQ(length, static_cast<int>(default_text.size()));
    }
}

}  // namespace
}  // namespace util
