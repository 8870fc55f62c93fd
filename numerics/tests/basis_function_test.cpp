/*
 * Checks fp's lookup against a ten-entry table of x². The tests cover linear interpolation between
 * entries, symmetry in the sign of the argument, straight-line extension past the last entry, and
 * infinite, NaN and huge arguments. They also pin the default table fields and the edge behaviour
 * of clamped_index and integer_power.
 */
#include "numerics/basis_function.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kernel_test_tables.hpp"

namespace numerics {
namespace {

// A table of x^2 on 0, 0.5, ..., 4.5 (ntab = 10): linear interpolation is easy to follow.
BasisFunctionTable squares() {
    return test::make_table([](double x) { return x * x; }, 4.5, 10);
}

TEST(BasisFunctionLookup, InterpolatesLinearlyBetweenTableValues) {
    const BasisFunctionTable form = squares();
    EXPECT_DOUBLE_EQ(fp(form, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(fp(form, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(fp(form, 0.75), 0.625);  // halfway between 0.25 and 1
    // 2.2 lies 0.4 of the way from 2.0 to 2.5, so the value is 4 + 2.25·0.4 = 4.9.
    EXPECT_DOUBLE_EQ(fp(form, 2.2), 4.0 + (6.25 - 4.0) * 0.4);
}

TEST(BasisFunctionLookup, TakesTheAbsoluteValue) {
    const BasisFunctionTable form = squares();
    EXPECT_DOUBLE_EQ(fp(form, -0.75), fp(form, 0.75));
}

TEST(BasisFunctionLookup, LastTableValueAtTheEndAndLinearExtensionBeyond) {
    const BasisFunctionTable form = squares();
    EXPECT_DOUBLE_EQ(fp(form, 4.5), 20.25);
    // The last interval (16 at 4, 20.25 at 4.5) goes on with slope 8.5.
    EXPECT_DOUBLE_EQ(fp(form, 5.0), 20.25 + 0.5 * 8.5);
    // The extension runs along the last interval: 16 + 96·8.5 = 832, the same as 20.25 + 95.5·8.5.
    EXPECT_DOUBLE_EQ(fp(form, 100.0), 16.0 + 96.0 * 8.5);
}

TEST(BasisFunctionLookup, HugeAndNonFiniteArgumentsStayInsideTheTable) {
    const BasisFunctionTable form = squares();
    // Infinity stays infinite and NaN stays NaN; the index behind them is clamped, as ClampedIndex
    // shows for 1e300 and NaN.
    EXPECT_TRUE(std::isinf(fp(form, std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(fp(form, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_GT(fp(form, 1e300), 0.0);
}

TEST(BasisFunctionTable, StartsAsTheEngineExpects) {
    const BasisFunctionTable form;
    EXPECT_EQ(form.ntab, 2500);
    EXPECT_EQ(form.ipow, 0);
    EXPECT_EQ(form.step, 0.0);
}

TEST(ClampedIndex, TruncatesWithinRangeAndClampsOutside) {
    EXPECT_EQ(clamped_index(0.0, 5), 0);
    EXPECT_EQ(clamped_index(0.99, 5), 0);
    EXPECT_EQ(clamped_index(3.7, 5), 3);
    // The upper bound itself is allowed: 5.0 and anything larger give 5, not 4.
    EXPECT_EQ(clamped_index(5.0, 5), 5);
    EXPECT_EQ(clamped_index(1e300, 5), 5);
    EXPECT_EQ(clamped_index(-2.5, 5), 0);
    EXPECT_EQ(clamped_index(std::numeric_limits<double>::quiet_NaN(), 5), 0);
}

TEST(IntegerPower, MatchesRepeatedMultiplication) {
    EXPECT_EQ(integer_power(2.5, 0), 1.0);
    EXPECT_EQ(integer_power(2.5, 1), 2.5);
    EXPECT_EQ(integer_power(2.5, 2), 6.25);
    EXPECT_EQ(integer_power(2.0, 10), 1024.0);
    EXPECT_EQ(integer_power(-3.0, 3), -27.0);
    // A negative exponent gives the reciprocal power, and 0 to the power 0 gives 1.
    EXPECT_EQ(integer_power(2.0, -2), 0.25);
    EXPECT_EQ(integer_power(0.0, 0), 1.0);
}

}  // namespace
}  // namespace numerics
