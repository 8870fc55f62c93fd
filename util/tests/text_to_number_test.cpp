/*
 * Tests r02c2r1, which turns one text into a double, r02c2ra1, which converts a line of numbers
 * into an array, and the conversions between single digits and characters. For r02c2r1, ierr is
 * both input and output. An entry value of -10 asks for a two-line message on standard output when
 * a fault occurs; 0 and -9 keep it silent. On return, 0 means the text converted, 2 an empty text,
 * -2 a lone sign, and -1 any other fault, with 0.0 returned.
 */
#include "util/text_to_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace util {
namespace {

// Blanks anywhere are skipped ("1 234.5"), and D or d works as the exponent letter. A sign right
// after the mantissa ("1.5-3") starts an exponent without any letter. An exponent letter or sign
// with no digits after it adds nothing ("5e" is 5, "1e-" is 1). A lone period converts to 0.0.
TEST(TextToNumber, ConvertsDecimalTexts) {
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {" 1 234.5 ", 1234.5},
        {"-1.5e-3", -(1.5 / 10 / 10 / 10)},
        {"1.5-3", 1.5 / 10 / 10 / 10},
        {"1.5+3", 1500.0},
        {"1D2", 100.0},
        {"1d2", 100.0},
        {"1E+2", 100.0},
        {"+7", 7.0},
        {"5.", 5.0},
        {"5e", 5.0},
        {".", 0.0},
        {"00012", 12.0},
        {"0.05", 5 * (1 / 100.0)},
        {"\t2.5\n", 2.5},
        {"1e-", 1.0},
        {"0e308", 0.0},
        // Digits are accumulated one by one, not rounded once: these differ from the
        // correctly rounded values 0.3, 0.7, 1e308, 1.23e308 and 1e-307.
        {"0.3", 0.30000000000000004},
        {".7", 0.7000000000000001},
        {"1e308", 9.999999999999998e+307},
        {"123e306", 1.2299999999999973e+308},
        {"1e-307", 1.000000000000002e-307},
        {"12.345", 12.345},
    };
    for (const auto& c : cases) {
        // ierr starts at -99, so a successful conversion must overwrite it with 0.
        int ierr = -99;
        EXPECT_EQ(r02c2r1(c.text, ierr), c.value) << '"' << c.text << '"';
        EXPECT_EQ(ierr, 0) << '"' << c.text << '"';
    }
}

TEST(TextToNumber, NegativeZeroKeepsItsSign) {
    int ierr = -1;
    const double value = r02c2r1("-0", ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(value, 0.0);
    // -0.0 compares equal to 0.0, so only signbit can show that the sign survived.
    EXPECT_TRUE(std::signbit(value));
}

TEST(TextToNumber, EmptyTextsAndLoneSigns) {
    const struct {
        std::string text;
        int ierr;
    } cases[] = {{"", 2}, {"   ", 2}, {"\t \n", 2}, {"-", -2}, {"+", -2}, {" + ", -2}};
    for (const auto& c : cases) {
        int ierr = 0;
        testing::internal::CaptureStdout();
        // Blank texts give 2 and a lone sign gives -2, both with 0.0. With ierr 0 on entry,
        // neither prints anything.
        EXPECT_EQ(r02c2r1(c.text, ierr), 0.0) << '"' << c.text << '"';
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(ierr, c.ierr) << '"' << c.text << '"';
    }
}

// The second message line, printed after each fault line.
const std::string no_conversion = "              No conversion is possible.\n";

// The first message line for a text whose spaces are already removed.
std::string fault_line(const std::string& words, const std::string& text) {
    // For example, the words "String is not a number:" and the text "12x" give the line: R02C2R1
    // --E- String is not a number: "12x". followed by a newline.
    return " R02C2R1 --E- " + words + " \"" + text + "\".\n";
}

// Each fault returns 0.0 and sets ierr to -1. These texts hold no blanks, so the message quotes
// them unchanged. The overflow cases differ in where the limit is met: in the written exponent
// (beyond 308 in size), in the mantissa itself, or only once the mantissa shifts the exponent, as
// with "1000e306", which is 1e309.
TEST(TextToNumber, ReportsEveryFault) {
    const struct {
        std::string text, words;
    } cases[] = {
        {"e5", "No digits in the string:"},
        {"--5", "No digits in the string:"},
        {"-+5", "Not a numeric format:"},
        {"1.2.3", "Period dot is not unique:"},
        {"1e5.0", "Period dot is not unique:"},
        {"1e5e", "Exponent character is not unique:"},
        {"1-e5", "Exponent character is not unique:"},
        {"1e+-5", "Exponent sign in not unique:"},
        {"1e5-", "Exponent sign in not unique:"},
        {"12x", "String is not a number:"},
        {"abc", "String is not a number:"},
        {"1,5", "String is not a number:"},
        {"1e309", "Exponent overflow in"},
        {"1e-309", "Exponent overflow in"},
        {"1e400", "Exponent overflow in"},
        {"1e99999999999999999999", "Exponent overflow in"},
        {"2e308", "Float-point (mantissa) overflow in"},
        {"0.1e-307", "Float-point (mantissa) underflow in"},
        {"1e-308", "Float-point (mantissa) underflow in"},
        {"1000e306", "Float-point (exponent) overflow in"},
        {"0.0001e-306", "Float-point (exponent) overflow in"},
    };
    for (const auto& c : cases) {
        int ierr = -10;
        testing::internal::CaptureStdout();
        EXPECT_EQ(r02c2r1(c.text, ierr), 0.0) << c.text;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), fault_line(c.words, c.text) + no_conversion);
        EXPECT_EQ(ierr, -1) << c.text;

        // Without the request the same fault is silent.
        ierr = 0;
        testing::internal::CaptureStdout();
        r02c2r1(c.text, ierr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.text;
        EXPECT_EQ(ierr, -1) << c.text;
        // Being negative is not enough to ask for the message: -9 prints nothing either.
        ierr = -9;
        testing::internal::CaptureStdout();
        r02c2r1(c.text, ierr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.text;
    }
}

TEST(TextToNumber, MessageShowsTheTextWithoutSpacesCutAtColumnEighty) {
    int ierr = -10;
    testing::internal::CaptureStdout();
    // The message quotes the text with its blanks removed, so " 1 2 x " appears as "12x".
    r02c2r1(" 1 2 x ", ierr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              fault_line("String is not a number:", "12x") + no_conversion);

    const std::string long_text(100, 'q');
    ierr = -10;
    testing::internal::CaptureStdout();
    r02c2r1(long_text, ierr);
    const std::string line = fault_line("String is not a number:", long_text);
    // The fault line for 100 q's is too long, so only its first 81 characters are printed,
    // followed by a newline.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line.substr(0, 81) + "\n" + no_conversion);

    // A lone sign has no fault of its own in the scanner; it is reported as having no digits.
    ierr = -10;
    testing::internal::CaptureStdout();
    // A lone sign still prints a message when asked, under "No digits", yet ierr comes back as -2,
    // not -1.
    r02c2r1("-", ierr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              fault_line("No digits in the string:", "-") + no_conversion);
    EXPECT_EQ(ierr, -2);
}

TEST(TextToNumber, LongTextsAreNeverCutIntoAnotherNumber) {
    int ierr = 0;
    // Spaces do not count: 300 blanks and a short number still convert.
    EXPECT_EQ(r02c2r1(std::string(300, ' ') + "12345678", ierr), 12345678.0);
    EXPECT_EQ(ierr, 0);

    // 256 characters convert; one more is refused rather than read in part.
    const std::string longest = "1" + std::string(255, '0');
    // A 1 followed by 255 zeros is exactly 256 characters. The ratio to 1e255 is checked because
    // adding digits one at a time need not hit 1e255 exactly.
    EXPECT_NEAR(r02c2r1(longest, ierr) / 1e255, 1.0, 1e-12);
    EXPECT_EQ(ierr, 0);
    ierr = -10;
    testing::internal::CaptureStdout();
    // One more zero makes 257 characters: the text is refused with -1 and a "String is too long"
    // message, instead of being read in part.
    EXPECT_EQ(r02c2r1(longest + "0", ierr), 0.0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(printed.substr(0, 41), " R02C2R1 --E- String is too long: \"100000");

    // "0." followed by 253 threes is 255 characters, still within the limit.
    const std::string many_fraction_digits = "0." + std::string(253, '3');
    EXPECT_NEAR(r02c2r1(many_fraction_digits, ierr), 1.0 / 3.0, 1e-15);
    EXPECT_EQ(ierr, 0);
}

// Words are split at blanks, commas or semicolons and converted in order until nmax values are
// read; nread counts them. Fewer words than nmax ends with ierr -1. A word that fails stops the
// reading with -2 and keeps the values read before it. Nothing is printed here.
TEST(TextToNumber, LineOfNumbers) {
    const struct {
        std::string line;
        int nmax;
        std::vector<double> values;
        int ierr;
    } cases[] = {
        {"1.0, 2.0;3.0", 3, {1.0, 2.0, 3.0}, 0},
        {"1.0 2.0", 3, {1.0, 2.0}, -1},
        {"1.0 x 3.0", 3, {1.0}, -2},
        {"1 2 3 4", 3, {1.0, 2.0, 3.0}, 0},
        {"1 2 3 x", 3, {1.0, 2.0, 3.0}, 0},  // words after the nmax-th are not looked at
        {" 7 ", 1, {7.0}, 0},
        {"1,,3", 3, {1.0, 0.0, 3.0}, 0},     // an empty word converts as empty text: 0.0
        {"1 - 3", 3, {1.0}, -2},             // a lone sign is not a number
        {"1e309 2", 2, {}, -2},
        {"1 " + std::string(300, '9'), 2, {1.0}, -2},  // too long a word is not cut
    };
    for (const auto& c : cases) {
        // The values start at -7, so each entry past nread must still hold -7: only values
        // actually read are written.
        std::vector<double> values(5, -7.0);
        int nread = -9;
        int ierr = -9;
        testing::internal::CaptureStdout();
        r02c2ra1(c.line, values, c.nmax, nread, ierr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.line;
        EXPECT_EQ(ierr, c.ierr) << c.line;
        ASSERT_EQ(nread, static_cast<int>(c.values.size())) << c.line;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i], i < c.values.size() ? c.values[i] : -7.0) << c.line << " value " << i;
        }
    }
}

// A blank line gives -3, and an nmax that is 0, negative, or larger than the vector (5 against 4)
// gives -4. The empty line with nmax 0 reports -3, so the line is checked first. In these cases
// nread and values keep their old contents.
TEST(TextToNumber, LineRequestsThatCannotBeServed) {
    const struct {
        std::string line;
        int nmax;
        int ierr;
    } cases[] = {
        {"", 3, -3}, {"  \t ", 3, -3}, {"", 0, -3}, {"1 2", 0, -4}, {"1 2", -1, -4}, {"1 2", 5, -4},
    };
    for (const auto& c : cases) {
        std::vector<double> values(4, -7.0);
        int nread = 42;
        int ierr = 0;
        r02c2ra1(c.line, values, c.nmax, nread, ierr);
        EXPECT_EQ(ierr, c.ierr) << '"' << c.line << "\" nmax " << c.nmax;
        EXPECT_EQ(nread, 42);
        EXPECT_EQ(values, std::vector<double>(4, -7.0));
    }
}

// r02c2d1 looks only at the first character ("42" gives 4). It returns -1 for an empty text and
// for any non-digit, including '/' and ':', which sit next to '0' and '9'. r02d2c1 gives '*' for
// any number outside 0 to 9, including the smallest int.
TEST(DigitCharacters, ConvertBothWays) {
    const struct {
        std::string ch;
        int digit;
    } to_digit[] = {{"7", 7}, {"0", 0}, {"9", 9}, {"a", -1}, {" ", -1}, {"/", -1}, {":", -1}, {"", -1}, {"42", 4}};
    for (const auto& c : to_digit) EXPECT_EQ(r02c2d1(c.ch), c.digit) << '"' << c.ch << '"';

    const struct {
        int digit;
        char ch;
    } to_char[] = {{9, '9'}, {0, '0'}, {5, '5'}, {10, '*'}, {-1, '*'}, {-2147483647 - 1, '*'}};
    for (const auto& c : to_char) EXPECT_EQ(r02d2c1(c.digit), c.ch) << c.digit;
}

}  // namespace
}  // namespace util
