/*
 * Checks the console message writers, the error-line layout of z01err1 and the integer-to-text
 * converter r02i2c1. Each test captures standard output with googletest's internal capture and
 * compares whole lines. The capture must start before the printing call and be read after it.
 */
#include "util/messages.hpp"

#include <gtest/gtest.h>

#include <string>

#include "util/int_to_text.hpp"

namespace util {
namespace {

// Runs one print function on the text and returns exactly what it wrote, newline included.
std::string printed_by(void (*print)(std::string_view), std::string_view text) {
    testing::internal::CaptureStdout();
    print(text);
    return testing::internal::GetCapturedStdout();
}

TEST(ConsoleMessages, WriteOneLineWithLeadingBlank) {
    // i05mes writes a blank, the text and a newline. Text of blanks only, or no text, gives a bare
    // newline. Text is cut to 255 characters, and to 79 for i05mes2.
    EXPECT_EQ(printed_by(i05mes, "abc"), " abc\n");
    EXPECT_EQ(printed_by(i05mes, "   "), "\n");
    EXPECT_EQ(printed_by(i05mes, ""), "\n");
    EXPECT_EQ(printed_by(i05mes, "Line one/&@Line two"), " Line one/&@Line two\n");
    const std::string long_text(300, 'x');
    EXPECT_EQ(printed_by(i05mes, long_text), " " + std::string(255, 'x') + "\n");
    EXPECT_EQ(printed_by(i05mes2, long_text), " " + std::string(79, 'x') + "\n");
}

TEST(ConsoleMessages, HeadPutsSeverityInColumnEleven) {
    // The name is followed by a blank and enough dashes to put the severity letter in column 11.
    // "I05RSL" and its blank fill columns 1-7, and three dashes fill 8-10. A nine-character name
    // still gets one dash.
    EXPECT_EQ(message_head("I05RSL", 'E'), "I05RSL ---E- ");
    EXPECT_EQ(message_head("X02RMDC", 'W'), "X02RMDC --W- ");
    EXPECT_EQ(message_head("ASKDNUM2", 'E'), "ASKDNUM2 -E- ");
    EXPECT_EQ(message_head("LONGNAME9", 'F'), "LONGNAME9 -F- ");
}

TEST(ErrorLine, LaysOutNameDashesAndCode) {
    const struct {
        std::string name;
        int code;
        std::string line;
    } cases[] = {
        {"I05MES", 2, " I05MES ---E- Error code: {2}.\n"},
        {"X02RMDC", -1, " X02RMDC --E- Error code: {-1}.\n"},
        {"ABCDEFGH", 7, " ABCDEFGH -E- Error code: {7}.\n"},
        {"X", -2147483647 - 1, " X --------E- Error code: {-2147483648}.\n"},
    };
    // Each line is one blank, the head and the code in braces. The lowest int is written as
    // -2147483647 - 1 so the expression stays an int.
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        z01err1(c.name, c.code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
}

TEST(ErrorLine, IsCutAtColumnEighty) {
    testing::internal::CaptureStdout();
    z01err1(std::string(75, 'N'), 5);
    const std::string line = testing::internal::GetCapturedStdout();
    // i05mes2 prints a blank and 79 characters of the 80-column line.
    EXPECT_EQ(line, " " + std::string(75, 'N') + " -E-\n");
}

// r02i2c1 fills the text from the left and pads it with blanks. When the digits do not fit, it
// writes "*", sets used to the whole length and sets ierr to -4, as 12345 does in four characters.
TEST(IntegerToText, WritesLeftJustifiedDigits) {
    const struct {
        std::int32_t value;
        std::size_t length;
        std::string text;
        int used;
        int ierr;
    } cases[] = {
        {123, 6, "123   ", 3, 0},
        {-45, 3, "-45", 3, 0},
        {0, 4, "0   ", 1, 0},
        {12345, 4, "*   ", 4, -4},
        {-1, 1, "*", 1, -4},
        {-2147483647 - 1, 11, "-2147483648", 11, 0},
    };
    for (const auto& c : cases) {
        std::string text(c.length, '?');
        int used = -9;
        int ierr = -9;
        r02i2c1(c.value, text, used, ierr);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(used, c.used) << c.value;
        EXPECT_EQ(ierr, c.ierr) << c.value;
    }
}

TEST(IntegerToText, ZeroLengthTextIsReported) {
    std::string text;
    int used = -9;
    int ierr = 0;
    testing::internal::CaptureStdout();
    r02i2c1(5, text, used, ierr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " R02I2C1 --E- Zero string length dimensioned.\n");
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(used, 0);
}

}  // namespace
}  // namespace util
