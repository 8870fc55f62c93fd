/*
 * Compares bessj0 and bessj1 with tabulated values to within 1e-14, including the first zero of
 * each function, and checks that J0 is even and J1 is odd when the argument changes sign.
 */
#include "numerics/bessel.hpp"

#include <gtest/gtest.h>

namespace numerics {
namespace {

struct BesselCase {
    double x;
    double j0;
    double j1;
};

// Reference values of J0 and J1 (tabulated to 15 digits), including the first zeros.
TEST(Bessel, MatchesTabulatedValues) {
    const BesselCase cases[] = {
        {0.0, 1.0, 0.0},
        {0.5, 0.938469807240813, 0.242268457674874},
        {1.0, 0.765197686557967, 0.440050585744934},
        {2.404825557695773, 0.0, 0.519147497289466},
        {3.831705970207512, -0.402759395702553, 0.0},
        {10.0, -0.245935764451348, 0.043472746168862},
    };
    for (const auto& c : cases) {
        // Tags any failure inside the loop with the argument, so the failing row can be told apart
        // from the others.
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(bessj0(c.x), c.j0, 1e-14);
        EXPECT_NEAR(bessj1(c.x), c.j1, 1e-14);
    }
}

TEST(Bessel, ExtendsToNegativeArgumentsBySymmetry) {
    for (const double x : {0.3, 1.7, 12.5}) {
        EXPECT_DOUBLE_EQ(bessj0(-x), bessj0(x));
        EXPECT_DOUBLE_EQ(bessj1(-x), -bessj1(x));
    }
}

}  // namespace
}  // namespace numerics
