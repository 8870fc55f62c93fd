/*
 * Tests integrate_adaptive over one variable and integrate_nested over several variables, one
 * inside the other, against integrals whose exact values are known. Each case table gives an
 * integrand, its limits, its exact value and, for one variable, a scale for the error. The tests
 * check that the accurate flag, the reported relative error, the true error and the evaluation
 * count agree. Cases the integrators cannot handle must come back flagged: an evaluation limit, a
 * NaN, an infinite limit, or bounds of unequal length, which throw. Break points cut a range into
 * pieces so that a piecewise linear integrand needs one rule per piece.
 */
#include "quadrature.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vard5 {
namespace {

constexpr double pi = std::numbers::pi;

struct one_dimension_case {
    std::string name;
    std::function<double(double)> f;
    double lower;
    double upper;
    double exact;
    double l1;  // the integral of |f|: the scale of the accuracy
};

// The exact values come out as follows. x^5 over [0, 2] gives 64/6. |x - 0.3| over [-1, 1] gives
// (1.3² + 0.7²)/2 = 1.09. The step gives 0.3 + 2 * 0.7 = 1.7. sin 50x integrates to 0 over [0, π],
// but its |f| integrates to 2. Reversed limits flip the sign, giving -0.5.
std::vector<one_dimension_case> one_dimension_cases() {
    return {
        {"polynomial", [](double x) { return std::pow(x, 5); }, 0.0, 2.0, 64.0 / 6.0, 64.0 / 6.0},
        {"gaussian", [](double x) { return std::exp(-x * x); }, -3.0, 3.0, std::sqrt(pi) * std::erf(3.0),
         std::sqrt(pi) * std::erf(3.0)},
        {"kink", [](double x) { return std::abs(x - 0.3); }, -1.0, 1.0, 1.09, 1.09},
        {"square root at the end", [](double x) { return std::sqrt(x); }, 0.0, 1.0, 2.0 / 3.0, 2.0 / 3.0},
        {"step", [](double x) { return x < 0.3 ? 1.0 : 2.0; }, 0.0, 1.0, 1.7, 1.7},
        {"oscillation through zero", [](double x) { return std::sin(50 * x); }, 0.0, pi, 0.0, 2.0},
        {"reversed limits", [](double x) { return x; }, 1.0, 0.0, -0.5, 0.5},
    };
}

TEST(Quadrature, OneVariableReachesTheAccuracyAsked) {
    for (const one_dimension_case& c : one_dimension_cases()) {
        for (const double accuracy : {0.1, 1e-4, 1e-9}) {
            SCOPED_TRACE(c.name + " at " + std::to_string(accuracy));
            const quadrature_result result = integrate_adaptive(c.f, c.lower, c.upper, {accuracy, 1000000});
            EXPECT_TRUE(result.accurate);
            EXPECT_LE(result.relative_error, accuracy);
            // The error is scaled by the integral of |f| rather than by the exact value, so the
            // oscillation case with an exact value of 0 still has a finite bound.
            EXPECT_LE(std::abs(result.integral - c.exact), accuracy * c.l1);
            // The lower bound of 15 is one rule: with one break point the test below counts 30 for
            // two pieces.
            EXPECT_GE(result.evaluations, 15);
            EXPECT_LE(result.evaluations, 1000000);
        }
    }
}

TEST(Quadrature, OneVariableReportsWhatItCannotReach) {
    const auto kink = [](double x) { return std::abs(x - 0.3); };
    // Too few evaluations for the accuracy: the estimate is kept and flagged.
    const quadrature_result limited = integrate_adaptive(kink, -1.0, 1.0, {1e-14, 100});
    EXPECT_FALSE(limited.accurate);
    EXPECT_LE(limited.evaluations, 100);
    EXPECT_GT(limited.relative_error, 1e-14);
    EXPECT_NEAR(limited.integral, 1.09, 1e-2);

    const quadrature_result not_a_number =
        integrate_adaptive([](double x) { return x > 0.5 ? std::nan("") : 1.0; }, 0.0, 1.0, {0.1, 1000000});
    EXPECT_FALSE(not_a_number.accurate);
    EXPECT_TRUE(std::isnan(not_a_number.integral));

    const double infinity = std::numeric_limits<double>::infinity();
    // An infinite upper limit is not integrated: the result is NaN and flagged.
    const quadrature_result endless = integrate_adaptive([](double) { return 1.0; }, 0.0, infinity, {0.1, 1000});
    EXPECT_FALSE(endless.accurate);
    EXPECT_TRUE(std::isnan(endless.integral));

    // Equal limits give exactly 0, count as accurate and evaluate nothing.
    const quadrature_result empty = integrate_adaptive([](double) { return 1.0; }, 2.0, 2.0, {0.1, 1000});
    EXPECT_TRUE(empty.accurate);
    EXPECT_EQ(empty.integral, 0.0);
    EXPECT_EQ(empty.evaluations, 0);
}

struct nested_case {
    std::string name;
    std::function<double(std::span<const double>)> f;
    std::vector<double> lower;
    std::vector<double> upper;
    double exact;
    double finest;  // the finest accuracy tested: a kink in every line costs more evaluations
};

std::vector<nested_case> nested_cases() {
    // This is the integral of exp(-x²) over [0, 1], so the Gaussian cases are its square and its
    // cube.
    const double half_erf = std::sqrt(pi) / 2 * std::erf(1.0);
    // The other exact values: 1/(1 + x + y) over the unit square gives 3 ln 3 - 4 ln 2. |x - y|
    // gives 1/3. Adding z gives 1/3 + 1/2 = 5/6. The reversed range gives 2 * (-1/2) = -1.
    return {
        {"one variable", [](std::span<const double> v) { return std::cos(v[0]); }, {0.0}, {pi / 2}, 1.0, 1e-10},
        {"gaussian in two", [](std::span<const double> v) { return std::exp(-v[0] * v[0] - v[1] * v[1]); },
         {0.0, 0.0}, {1.0, 1.0}, half_erf * half_erf, 1e-10},
        {"not separable", [](std::span<const double> v) { return 1.0 / (1.0 + v[0] + v[1]); }, {0.0, 0.0},
         {1.0, 1.0}, 3 * std::log(3.0) - 4 * std::log(2.0), 1e-10},
        {"kink across the diagonal", [](std::span<const double> v) { return std::abs(v[0] - v[1]); }, {0.0, 0.0},
         {1.0, 1.0}, 1.0 / 3.0, 1e-5},
        {"gaussian in three",
         [](std::span<const double> v) { return std::exp(-v[0] * v[0] - v[1] * v[1] - v[2] * v[2]); },
         {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, half_erf * half_erf * half_erf, 1e-8},
        {"kink in three", [](std::span<const double> v) { return std::abs(v[0] - v[1]) + v[2]; }, {0.0, 0.0, 0.0},
         {1.0, 1.0, 1.0}, 5.0 / 6.0, 1e-4},
        {"a reversed range", [](std::span<const double> v) { return v[0] * v[1]; }, {0.0, 1.0}, {2.0, 0.0}, -1.0, 1e-10},
    };
}

TEST(Quadrature, NestedReachesTheAccuracyAsked) {
    for (const nested_case& c : nested_cases()) {
        for (const double accuracy : {0.1, 1e-3, c.finest}) {
            SCOPED_TRACE(c.name + " at " + std::to_string(accuracy));
            const quadrature_result result = integrate_nested(c.f, c.lower, c.upper, {accuracy, 1000000});
            EXPECT_TRUE(result.accurate);
            EXPECT_LE(result.relative_error, accuracy);
            // Here the error is relative to |exact|, which is non-zero in every nested case.
            EXPECT_LE(std::abs(result.integral - c.exact), accuracy * std::abs(c.exact));
        }
    }
}

TEST(Quadrature, NestedReportsWhatItCannotReach) {
    const auto kink = [](std::span<const double> v) { return std::abs(v[0] - v[1]); };
    const std::array<double, 2> lower{0.0, 0.0};
    const std::array<double, 2> upper{1.0, 1.0};
    const quadrature_result limited = integrate_nested(kink, lower, upper, {1e-13, 2000});
    EXPECT_FALSE(limited.accurate);
    // The limit may be passed by the rules in progress when it is reached.
    EXPECT_LE(limited.evaluations, 2000 + 30 * 15);
    EXPECT_NEAR(limited.integral, 1.0 / 3.0, 1e-2);

    const quadrature_result not_a_number = integrate_nested(
        [](std::span<const double> v) { return v[1] > 0.5 ? std::nan("") : 1.0; }, lower, upper, {0.1, 1000000});
    EXPECT_FALSE(not_a_number.accurate);
    EXPECT_TRUE(std::isnan(not_a_number.integral));

    const std::array<double, 1> one{1.0};
    // Two lower bounds against one upper bound, and two empty bounds, are both rejected with
    // std::invalid_argument.
    EXPECT_THROW(integrate_nested(kink, lower, one, {0.1, 1000}), std::invalid_argument);
    EXPECT_THROW(integrate_nested(kink, std::span<const double>(), std::span<const double>(), {0.1, 1000}),
                 std::invalid_argument);
}

// Cut at its kinks, a piecewise smooth integrand needs one rule per piece.
TEST(Quadrature, BreakpointsCutTheRangeAtKinks) {
    const auto kink = [](double x) { return std::abs(x - 0.3); };
    const std::vector<double> at_kink = {0.3, 5.0, -2.0};  // points outside the range are ignored
    const quadrature_result one = integrate_adaptive(kink, -1.0, 1.0, {1e-12, 1000000}, at_kink);
    EXPECT_TRUE(one.accurate);
    // The cut at 0.3 leaves two linear pieces. Each is integrated exactly by one rule of 15
    // points, so 30 in all.
    EXPECT_EQ(one.evaluations, 30);
    EXPECT_NEAR(one.integral, 1.09, 1e-14);

    const auto kinks = [](std::span<const double> v) { return std::abs(v[0] - 0.3) + std::abs(v[1] - 0.6); };
    const std::array<double, 2> lower{0.0, 0.0};
    const std::array<double, 2> upper{1.0, 1.0};
    const std::vector<std::vector<double>> cuts = {{0.3}, {0.6}};
    const quadrature_result two = integrate_nested(kinks, lower, upper, {1e-12, 1000000}, cuts);
    EXPECT_TRUE(two.accurate);
    // Each variable is cut once, into two pieces. The inner integral takes 2 * 15 = 30 evaluations
    // at each of the outer 2 * 15 = 30 points, giving 900.
    EXPECT_EQ(two.evaluations, 900);
    // 0.55 is the sum of the two separable parts over the unit square: 0.29 from |x - 0.3| and
    // 0.26 from |y - 0.6|.
    EXPECT_NEAR(two.integral, 0.55, 1e-14);

    const std::vector<std::vector<double>> one_list = {{0.3}};
    // Two variables need two cut lists. One list is rejected.
    EXPECT_THROW(integrate_nested(kinks, lower, upper, {0.1, 1000}, one_list), std::invalid_argument);
}

}  // namespace
}  // namespace vard5
