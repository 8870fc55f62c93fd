/*
 * Tests point_of_line, which reads the first two or three words of a line as x, y and an optional
 * y error, and next_word, which splits a line into words. A third word that is not a finite number
 * leaves y_err at 0 instead of failing, while a bad first or second word rejects the line.
 */
#include "../src/point_line.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sorbex {
namespace {

TEST(PointOfLine, TwoOrThreeLeadingNumbersMakeAPoint) {
    const struct {
        std::string line;
        double x, y, y_err;
    } cases[] = {
        {"0.01 100 2", 0.01, 100, 2},
        {"  1.5E-02\t3.25e+03   4.1  extra words", 0.015, 3250, 4.1},
        {"0.02,90,1.5", 0.02, 90, 1.5},
        {"0.02; 90; 1.5\r", 0.02, 90, 1.5},
        {" 8.00000D-03  9.66389D+02  1.45084D+01", 8e-3, 966.389, 14.5084},
        {"+0.3 -7", 0.3, -7, 0},
        {"0.1 5 err", 0.1, 5, 0},
        {"0.1 5 nan", 0.1, 5, 0},
        {"0 0", 0, 0, 0},
        {"1.5-2 3+1 .5", 0.015, 30, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto point = point_of_line(c.line);
        ASSERT_TRUE(point.has_value());
        EXPECT_DOUBLE_EQ(point->x, c.x);
        EXPECT_DOUBLE_EQ(point->y, c.y);
        EXPECT_DOUBLE_EQ(point->y_err, c.y_err);
    }
}

TEST(PointOfLine, TitlesHeadersLoneNumbersAndNonFiniteValuesAreNoPoints) {
    // A non-finite or malformed x or y rejects the line, unlike "0.1 5 nan" above, where only the
    // third word is bad.
    for (const std::string line : {"", "   ", "Sphere of radius 40", "s I err", "100", "0.1 abc 3", "0.1x 5",
                                   "# 0.1 5", "+ 5", "1e 5", "0.1 +", "nan 5", "0.1 inf 1", "0.1 -Infinity",
                                   "3*0.1 5", "0.1 1e999"}) {
        EXPECT_FALSE(point_of_line(line).has_value()) << line;
    }
}

TEST(NextWord, SplitsAtBlanksTabsCommasSemicolonsAndCarriageReturns) {
    std::string_view rest = " a\tb,,c ;d\re  ";
    std::string words;
    // Runs of separators yield no empty words, so an empty result marks the end of the line.
    for (std::string_view word = next_word(rest); !word.empty(); word = next_word(rest)) {
        words.append(word).push_back('|');
    }
    EXPECT_EQ(words, "a|b|c|d|e|");
}

}  // namespace
}  // namespace sorbex
