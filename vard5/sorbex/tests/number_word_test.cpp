/*
 * Tests number_of_word, which turns a single word into a double or refuses it. Accepted forms
 * include E, e, D and d exponents, a bare sign that starts the exponent, and digits missing on
 * either side of the point. Results must be correctly rounded and keep the sign of zero. Refused
 * words include non-finite values, out-of-range values, and any stray character.
 */
#include "../src/number_word.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sorbex {
namespace {

TEST(NumberOfWord, TakesTheEnginesNumberForms) {
    const struct {
        std::string word;
        double value;
    } cases[] = {
        {"12", 12.0},
        {"12.", 12.0},
        {".5", 0.5},
        {"+.5", 0.5},
        {"-0.25", -0.25},
        {"1.5E3", 1500.0},
        {"1.5e-3", 1.5e-3},
        {"8.00000D-03", 8.0e-3},
        {"9.66389d+02", 966.389},
        {"2D5", 2.0e5},
        {"1.5-3", 1.5e-3},   // a sign alone starts the exponent
        {"2+4", 2.0e4},
        {"-3.25+02", -325.0},
        {"007.50", 7.5},
        {"1e0000000000000000000002", 100.0},
        {"0e-400", 0.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const auto value = number_of_word(c.word);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }
}

TEST(NumberOfWord, RoundsTheDecimalValueCorrectly) {
    // Digit-by-digit accumulation would miss these by an ulp or more.
    EXPECT_EQ(number_of_word("0.1"), 0.1);
    EXPECT_EQ(number_of_word("0.3"), 0.3);
    EXPECT_EQ(number_of_word("9.9999999999999994e-1"), std::nextafter(1.0, 0.0));
    // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2, and rounds to 2^53, whose last mantissa bit
    // is even.
    EXPECT_EQ(number_of_word("9007199254740993"), 9007199254740992.0);  // halfway: to even
    // This is exactly 1 + 2^-53, halfway between 1.0 and the next double; a tie goes to the even
    // value 1.0.
    EXPECT_EQ(number_of_word("1.00000000000000011102230246251565404236316680908203125"), 1.0);
    EXPECT_EQ(number_of_word("123456789012345678901234567890D-30"), 0.12345678901234568);
}

TEST(NumberOfWord, KeepsTheSignOfZero) {
    const auto value = number_of_word("-0.0D0");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0.0);
    EXPECT_TRUE(std::signbit(*value));
}

TEST(NumberOfWord, RefusesEveryOtherWord) {
    for (const std::string word :
         {"", "+", "-", ".", "+.", "-.e5", "e5", "D5", "E+5", "1e", "1E+", "1.5e-", "1D", "1-", "1+", "1..2",
          "1.2.3", "1e5.5", "1e5e5", "1e5-3", "1-2-3", "1ee5", "1eD5", "--1", "+-1", "-+1", "1.5x", "x1.5",
          "3*0.5", "3*", "inf", "-inf", "Infinity", "nan", "NaN", "NaN(1)", "0x1p3", "0x10", "1_000", "1'000",
          "1.5f", "1.5Q3", "1/2", "1e309", "-1e309", "1e-400", "2e-324", "1D999999999999999999999"}) {
        EXPECT_FALSE(number_of_word(word).has_value()) << word;
    }
}

}  // namespace
}  // namespace sorbex
