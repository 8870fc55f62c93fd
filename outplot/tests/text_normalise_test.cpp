/*
 * Tests R02NORM, which rewrites a text in place within its size, and R02FCIS, which tells whether
 * a text's first nonblank character is in a given set. Each R02NORM case gives a span through
 * first and last, a mode for inner blanks and one for letter case. It then expects the rewritten
 * text and the length returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "outplot/text.hpp"
#include "test_support/case_text.hpp"

namespace outplot {
namespace {

struct NormCase {
    std::string text;  // its size is the declared length
    int first, last, inner, case_mode;
    std::string result;
    int length;
};

void PrintTo(const NormCase& c, std::ostream* out) {
    *out << test_support::quoted(c.text) << " from " << c.first << " to " << c.last << ", inner blanks " << c.inner
         << ", case mode " << c.case_mode;
}

// Builds the gtest instance name from every field but the result, since several cases share a text
// and differ only in span or modes.
std::string text_and_mode(const testing::TestParamInfo<NormCase>& info) {
    const NormCase& c = info.param;
    return test_support::as_name(c.text) + "_from_" + test_support::as_name(c.first) + "_to_" +
           test_support::as_name(c.last) + "_inner_" + test_support::as_name(c.inner) + "_case_mode_" +
           test_support::as_name(c.case_mode);
}

class Normalise : public testing::TestWithParam<NormCase> {};

TEST_P(Normalise, RewritesInPlace) {
    const NormCase& c = GetParam();
    std::string text = c.text;
    // length starts at 99 so that a call that never sets it fails.
    int length = 99;
    R02NORM(text, c.first, c.last, c.inner, c.case_mode, length);
    EXPECT_EQ(text, c.result);
    // The size check proves that blanks pad out whatever the rewrite removes.
    EXPECT_EQ(text.size(), c.text.size());
    EXPECT_EQ(length, c.length);
}

// In these cases inner 0 keeps blanks, 1 squeezes each run to one and 2 removes them, while case
// mode 1 gives upper case. A positive first moves its span to the front, so positions 2 to 4 of
// abcdef become BCD. Refused spans leave the text alone and return minus its size as the length.
INSTANTIATE_TEST_SUITE_P(
    Cases, Normalise,
    testing::Values(
        // The line form of the output-file scan: trimmed, squeezed, upper case.
        NormCase{"  \t s   J exp\tERROR   J reg  I reg   ", -1, -1, 1, 1, "S J EXP ERROR J REG I REG            ", 25},
        NormCase{"  ab  cd  ", -1, -1, 0, 0, "ab  cd    ", 6},      // left-justify
        NormCase{"  ab  cd  ", -1, -1, 2, 0, "abcd      ", 4},      // no blank kept
        NormCase{"  ab  cd  ", 0, 0, 1, 0, " ab cd    ", 6},        // whole text, squeezed
        NormCase{"  ab  cd  ", 0, 0, 0, -1, "  ab  cd  ", 10},      // kept as it is
        NormCase{"  AB  cd  ", 5, -1, 0, -1, "  cd      ", 4},       // from position 5
        NormCase{"abcdef", 2, 4, 0, 1, "BCD   ", 3},
        NormCase{"abcdef", 2, 40, 0, 0, "bcdef ", 5},               // end cut to the length
        NormCase{"abcdef", 5, 3, 0, 0, "abcdef", -6},               // end before start
        NormCase{"abc", 4, -1, 0, 0, "abc", -3},                    // start beyond the text
        NormCase{"", -1, -1, 1, 1, "", 0},
        NormCase{"     ", -1, -1, 1, 1, "     ", 0},
        NormCase{"     ", 0, 0, 0, 0, "     ", 0},
        NormCase{" ", -1, -1, 1, 0, " ", 0},
        NormCase{" ", 0, 0, 0, 0, " ", 1},
        NormCase{"a", -1, -1, 1, 1, "A", 1}),
    text_and_mode);

struct FcisCase {
    std::string text;
    std::string set;
    bool expected;
};

void PrintTo(const FcisCase& c, std::ostream* out) {
    *out << test_support::quoted(c.text) << ", set " << test_support::quoted(c.set);
}

class FirstCharacterInSet : public testing::TestWithParam<FcisCase> {};

TEST_P(FirstCharacterInSet, TellsOptions) {
    const FcisCase& c = GetParam();
    EXPECT_EQ(R02FCIS(c.text, c.set), c.expected);
}

// A blank set matches nothing, and only the first nonblank character counts, so "x/" is false.
INSTANTIATE_TEST_SUITE_P(Cases, FirstCharacterInSet,
                         testing::Values(FcisCase{"   /K", "/-", true}, FcisCase{"-p", "/-", true},
                                         FcisCase{"lyz.out", "/-", false}, FcisCase{"    ", "/-", false},
                                         FcisCase{"", "/-", false}, FcisCase{"x/", "/-", false},
                                         FcisCase{"/K", "    ", false}),
                         [](const testing::TestParamInfo<FcisCase>& info) {
                             const FcisCase& c = info.param;
                             return test_support::as_name(c.text) + "_in_" + test_support::as_name(c.set);
                         });

}  // namespace
}  // namespace outplot
