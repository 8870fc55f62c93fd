#include "numerics/gammq.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace numerics {
namespace {

struct GammqCase {
    double a;
    double x;
    double expected;
};

// Closed forms: Q(1, x) = e^-x, Q(1/2, x) = erfc(sqrt x), Q(3, x) = e^-x (1 + x + x^2/2).
TEST(Gammq, ClosedForms) {
    const GammqCase cases[] = {
        {1.0, 0.0, 1.0},
        {1.0, 0.5, std::exp(-0.5)},
        {1.0, 3.0, std::exp(-3.0)},
        {0.5, 0.25, std::erfc(0.5)},
        {0.5, 4.0, std::erfc(2.0)},
        {3.0, 2.0, 5 * std::exp(-2.0)},
        {7.5, 0.0, 1.0},
        {1.0, 800.0, 0.0},  // underflows to 0, which is still a value
    };
    for (const GammqCase& c : cases) {
        const auto q = gammq(c.a, c.x);
        ASSERT_TRUE(q.has_value()) << c.a << ' ' << c.x;
        EXPECT_NEAR(*q, c.expected, 1e-14) << c.a << ' ' << c.x;
    }
}

TEST(Gammq, ChiSquareProbabilityFallsWithChiSquare) {
    // Q(nu/2, chi2/2) for nu = 10: about 0.44 at chi2 = nu, small far above.
    EXPECT_NEAR(*gammq(5.0, 5.0), std::exp(-5.0) * (1 + 5 + 12.5 + 125.0 / 6 + 625.0 / 24), 1e-14);
    EXPECT_LT(*gammq(5.0, 50.0), 1e-15);
    EXPECT_GT(*gammq(5.0, 0.5), 0.9998);
}

TEST(Gammq, ArgumentsOutsideTheDomainFail) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const GammqCase cases[] = {
        {nan, 1.0, 0}, {1.0, nan, 0}, {inf, 1.0, 0}, {1.0, inf, 0}, {1.0, -inf, 0},
        {0.0, 1.0, 0}, {-1.0, 1.0, 0}, {1.0, -1e-300, 0},
    };
    for (const GammqCase& c : cases) {
        EXPECT_FALSE(gammq(c.a, c.x).has_value()) << c.a << ' ' << c.x;
    }
}

}  // namespace
}  // namespace numerics
