/*
 * Tests four text routines. R02TRIM deletes members of a character set, R02SIGC and R02FLSC find
 * the outer nonblank characters and their positions counted from 1, and R02CEQ compares two texts.
 * Each routine writes its results through reference arguments. The tests preset these to values
 * such as 99 and '?' so that an unwritten output fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "outplot/text.hpp"
#include "test_support/case_text.hpp"

namespace outplot {
namespace {

struct TrimCase {
    std::string text;
    std::string set;
    int mode;
    std::string result;
    int length;
};

void PrintTo(const TrimCase& c, std::ostream* out) {
    *out << test_support::quoted(c.text) << ", set " << test_support::quoted(c.set) << ", mode " << c.mode;
}

class Trim : public testing::TestWithParam<TrimCase> {};

TEST_P(Trim, DeletesMembersOfTheSet) {
    const TrimCase& c = GetParam();
    std::string text = c.text;
    int length = 99;
    R02TRIM(text, c.set, c.mode, length);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(length, c.length);
}

// On ",a,b,," with set ",": modes -1 and -7 remove every comma, 0 and -5 only the first, 2 the
// first two and 9 all four. Mode -4 removes the trailing run and -6 only the last comma. Mode -2
// on "C:\" plus blanks drops just the backslash. The length ends at the last nonblank character,
// so blank results give 0, and a blank set changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Trim,
    testing::Values(TrimCase{"C:\\  ", ":\\", -2, "C:   ", 2}, TrimCase{"C:    ", ":\\", -2, "C     ", 1},
                    TrimCase{",a,b,,", ",", -2, "a,b,  ", 4}, TrimCase{",a,b,,", ",", -1, "ab    ", 2},
                    TrimCase{",a,b,,", ",", -7, "ab    ", 2}, TrimCase{",a,b,,", ",", 0, "a,b,, ", 5},
                    TrimCase{",a,b,,", ",", -5, "a,b,, ", 5}, TrimCase{",a,b,,", ",", 2, "ab,,  ", 4},
                    TrimCase{",a,b,,", ",", 9, "ab    ", 2}, TrimCase{",,a,b,", ",", -3, "a,b,  ", 4},
                    TrimCase{",a,b,,", ",", -4, ",a,b  ", 4}, TrimCase{",a,b,,", ",", -6, ",a,b, ", 5},
                    TrimCase{"abc", ",", -1, "abc", 3}, TrimCase{"   ", ",", -1, "   ", 0},
                    TrimCase{",,,", ",", -4, "   ", 0}, TrimCase{"a,b", "  ", -1, "a,b", 3}),
    [](const testing::TestParamInfo<TrimCase>& info) {
        return test_support::as_name(info.param.text) + "_mode_" + test_support::as_name(info.param.mode);
    });

struct SigcCase {
    std::string text;
    char mode;
    int case_mode;
    char character;
    int position;
};

void PrintTo(const SigcCase& c, std::ostream* out) {
    *out << test_support::quoted(c.text) << ", end '" << c.mode << "', case mode " << c.case_mode;
}

class SignificantCharacter : public testing::TestWithParam<SigcCase> {};

TEST_P(SignificantCharacter, FindsAnEnd) {
    const SigcCase& c = GetParam();
    char character = '?';
    int position = 99;
    R02SIGC(character, c.text, c.mode, position, c.case_mode);
    EXPECT_EQ(character, c.character);
    EXPECT_EQ(position, c.position);
}

// Mode 'L' looks from the left, 'R' or 'r' from the right, and the unlisted 'x' acts as 'L'. Case
// mode 1 returns the character in upper case, and blank or empty text gives a blank at position 0.
INSTANTIATE_TEST_SUITE_P(Cases, SignificantCharacter,
                         testing::Values(SigcCase{"  ab c  ", 'L', 0, 'a', 3}, SigcCase{"  ab c  ", 'R', 1, 'C', 6},
                                         SigcCase{"  ab c  ", 'r', 0, 'c', 6}, SigcCase{"  ab c  ", 'x', 1, 'A', 3},
                                         SigcCase{"    ", 'R', 1, ' ', 0}, SigcCase{"", 'L', 0, ' ', 0}),
                         [](const testing::TestParamInfo<SigcCase>& info) {
                             // The end letter becomes a one-character string so that as_name can
                             // take it like the texts.
                             return test_support::as_name(info.param.text) + "_end_" +
                                    test_support::as_name(std::string(1, info.param.mode)) + "_case_mode_" +
                                    test_support::as_name(info.param.case_mode);
                         });

struct FlscCase {
    std::string text;
    int case_mode;
    char first, last;
    int first_position, last_position;
};

void PrintTo(const FlscCase& c, std::ostream* out) {
    *out << test_support::quoted(c.text) << ", case mode " << c.case_mode;
}

class FirstAndLast : public testing::TestWithParam<FlscCase> {};

TEST_P(FirstAndLast, FindsBothEnds) {
    const FlscCase& c = GetParam();
    char first = '?';
    char last = '?';
    int first_position = 99;
    int last_position = 99;
    R02FLSC(c.text, first, last, first_position, last_position, c.case_mode);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(first_position, c.first_position);
    EXPECT_EQ(last_position, c.last_position);
}

// Quote characters count like any other, so in " 'a b' " both ends are quotes, at positions 2 and
// 6. A single nonblank character is both first and last.
INSTANTIATE_TEST_SUITE_P(Cases, FirstAndLast,
                         testing::Values(FlscCase{" 'a b' ", 0, '\'', '\'', 2, 6}, FlscCase{" ab ", 1, 'A', 'B', 2, 3},
                                         FlscCase{"  x ", 1, 'X', 'X', 3, 3}, FlscCase{"   ", 1, ' ', ' ', 0, 0}),
                         [](const testing::TestParamInfo<FlscCase>& info) {
                             return test_support::as_name(info.param.text) + "_case_mode_" +
                                    test_support::as_name(info.param.case_mode);
                         });

struct CeqCase {
    std::string text1, text2;
    int case_mode;
    bool equal;
};

void PrintTo(const CeqCase& c, std::ostream* out) {
    *out << test_support::quoted(c.text1) << " and " << test_support::quoted(c.text2) << ", case mode " << c.case_mode;
}

class CompareTexts : public testing::TestWithParam<CeqCase> {};

TEST_P(CompareTexts, ComparesSignificantParts) {
    const CeqCase& c = GetParam();
    EXPECT_EQ(R02CEQ(c.text1, c.text2, c.case_mode), c.equal);
}

// Case modes 1 and -1 ignore letter case while 0 does not. Trailing blanks are ignored, so an
// all-blank text equals the empty one, but leading blanks count, so " ab" differs from "ab ".
INSTANTIATE_TEST_SUITE_P(Cases, CompareTexts,
                         testing::Values(CeqCase{"vard", "VARD", 1, true}, CeqCase{"vard", "VARD", 0, false},
                                         CeqCase{"vard", "VARD", -1, true}, CeqCase{"   ", "", 0, true},
                                         CeqCase{"", "", 1, true}, CeqCase{"ab  ", "ab", 0, true},
                                         CeqCase{"ab", "abc", 0, false}, CeqCase{" ab", "ab ", 0, false}),
                         [](const testing::TestParamInfo<CeqCase>& info) {
                             return test_support::as_name(info.param.text1) + "_and_" +
                                    test_support::as_name(info.param.text2) + "_case_mode_" +
                                    test_support::as_name(info.param.case_mode);
                         });

}  // namespace
}  // namespace outplot
