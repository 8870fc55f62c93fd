/*
 * Tests two number routines through gtest's parameterised cases: R02C2I1, which turns text into an
 * int and reports a status, and R02AINT, which takes the whole part of a double. For R02C2I1 the
 * status is both input and output. Entered as 0, the call must leave standard output empty. The
 * message cases enter a negative value and compare the one console line written. The codes the
 * cases expect are 0 for a plain integer, 1 for one reached from a real form, 2 for empty or blank
 * text, and negative codes for refusals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "outplot/text.hpp"
#include "test_support/case_text.hpp"

namespace outplot {
namespace {

struct IntegerCase {
    std::string text;
    int value;   // compared only when status >= 0
    int status;
};

// gtest prints a failing parameter through this overload, which shows just the text, quoted.
void PrintTo(const IntegerCase& c, std::ostream* out) { *out << test_support::quoted(c.text); }

class TextToInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(TextToInteger, ConvertsWithoutMessages) {
    const IntegerCase& c = GetParam();
    int status = 0;
    // Everything written to standard output during the call is captured, so the check below proves
    // that a zero status on entry keeps the routine silent.
    testing::internal::CaptureStdout();
    const int value = R02C2I1(c.text, status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(status, c.status);
    if (c.status >= 0) {
        EXPECT_EQ(value, c.value);
    }
}

// Real forms round to the nearest integer with status 1, as 12.7 gives 13, yet 0.5 is refused with
// -4. Blanks between digits are dropped, so "1 2 3" reads as 123. The twenty-character text with
// leading zeros still converts, while the eleven-digit 12345678901 is refused. In the last case
// the blanks fill characters 1 to 31, the 7 is the 32nd and the 9 the 33rd, so the result is 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToInteger,
    testing::Values(IntegerCase{"123", 123, 0}, IntegerCase{"0012", 12, 0}, IntegerCase{"-5", -5, 0},
                    IntegerCase{"+7", 7, 0}, IntegerCase{"1 2 3", 123, 0}, IntegerCase{"  42    ", 42, 0},
                    IntegerCase{"0", 0, 0}, IntegerCase{"-000", 0, 0}, IntegerCase{"", 0, 2},
                    IntegerCase{"      ", 0, 2}, IntegerCase{"12a", 0, -1}, IntegerCase{"1-2", 0, -1},
                    IntegerCase{"/2", 0, -1}, IntegerCase{"+", 0, -3}, IntegerCase{"-", 0, -3},
                    IntegerCase{"E", 0, -3}, IntegerCase{".", 0, -3}, IntegerCase{"1e3", 1000, 1},
                    IntegerCase{"12.0", 12, 1}, IntegerCase{"-12.0", -12, 1}, IntegerCase{"2D1", 20, 1},
                    IntegerCase{"12.7", 13, 1}, IntegerCase{"0.5", 0, -4}, IntegerCase{"1e20", 0, -2},
                    IntegerCase{"2147483648", 0, -2}, IntegerCase{"12345678901", 0, -2},
                    IntegerCase{"00000000002147483647", 2147483647, 0}, IntegerCase{"2147483647", 2147483647, 0},
                    IntegerCase{"-2147483647", -2147483647, 0}, IntegerCase{"1.2.3", 0, -1},
                    IntegerCase{"e5x", 0, -1},
                    // Only the first 32 characters are looked at.
                    IntegerCase{std::string(31, ' ') + "7" + "9", 7, 0}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return test_support::as_name(info.param.text); });

struct MessageCase {
    std::string text;
    std::string line;  // expected console output with the message switch on
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << test_support::quoted(c.text); }

class TextToIntegerMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(TextToIntegerMessages, WritesOneLineWhenAsked) {
    const MessageCase& c = GetParam();
    // Entering with -10 switches the messages on. The warning for 12.7 and each error come as one
    // line that starts with a blank and names the routine.
    int status = -10;
    testing::internal::CaptureStdout();
    R02C2I1(c.text, status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
}

// The 12a case shows that trailing blanks are left out of the quoted echo, and the real forms that
// convert exactly write nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToIntegerMessages,
    testing::Values(MessageCase{"123", ""}, MessageCase{"12.0", ""}, MessageCase{"1e3", ""},
                    MessageCase{"", " R02C2I1 --E- Empty input string assumes zero,  \"\".\n"},
                    MessageCase{"12a  ", " R02C2I1 --E- Not a number: \"12a\".\n"},
                    MessageCase{"+", " R02C2I1 --E- Not a number: \"+\".\n"},
                    MessageCase{"12.7", " R02C2I1 --W- Not an integer number: \"12.7\".\n"},
                    MessageCase{"0.5", " R02C2I1 --E- Not an integer number: \"0.5\".\n"},
                    MessageCase{"1e20", " R02C2I1 --E- Integer overflow at \"1e20\".\n"},
                    MessageCase{"2147483648", " R02C2I1 --E- Integer overflow at \"2147483648\".\n"},
                    MessageCase{"12345678901", " R02C2I1 --E- Too many significant digits in \"12345678901\".\n"},
                    // A real form that does not convert fails silently.
                    MessageCase{"1.e.", ""}),
    [](const testing::TestParamInfo<MessageCase>& info) { return test_support::as_name(info.param.text); });

TEST(TextToIntegerMessages, LineIsCutTo79Characters) {
    int status = -11;
    testing::internal::CaptureStdout();
    R02C2I1("x" + std::string(70, 'y'), status);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, -1);
    // The full line after the leading blank would hold 101 characters: 28 up to the opening quote,
    // the 71 letters, then a closing quote and a stop. The first 79 keep the x and 50 of the y's.
    EXPECT_EQ(out, " " + ("R02C2I1 --E- Not a number: \"x" + std::string(70, 'y')).substr(0, 79) + "\n");
}

struct IntegerPartCase {
    double x;
    double whole;
    int status;
};

void PrintTo(const IntegerPartCase& c, std::ostream* out) { *out << test_support::exact(c.x); }

class IntegerPart : public testing::TestWithParam<IntegerPartCase> {};

// R02AINT is expected to return an integral double with status 0, or the input itself with status
// -1 at sizes such as 1e20. The status starts at 99 so that a status left unwritten fails.
TEST_P(IntegerPart, TruncatesAfterANudge) {
    const IntegerPartCase& c = GetParam();
    int status = 99;
    EXPECT_EQ(R02AINT(c.x, status), c.whole);
    EXPECT_EQ(status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegerPart,
                         testing::Values(IntegerPartCase{0.0, 0.0, 0}, IntegerPartCase{12.7, 12.0, 0},
                                         IntegerPartCase{-12.7, -12.0, 0},
                                         // Just below an integer by roundoff: counts as it.
                                         IntegerPartCase{std::nextafter(3.0, 0.0), 3.0, 0},
                                         IntegerPartCase{-std::nextafter(3.0, 0.0), -3.0, 0},
                                         IntegerPartCase{1e8 + 0.5, 1e8, 0}, IntegerPartCase{1e20, 1e20, -1},
                                         IntegerPartCase{-1e20, -1e20, -1}),
                         [](const testing::TestParamInfo<IntegerPartCase>& info) {
                             return test_support::as_name(info.param.x);
                         });

}  // namespace
}  // namespace outplot
