// The modular engine's build of the solver steps: no overflow guards. Linked with the
// modular variant.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/solver_steps.hpp"

namespace numerics {
namespace {

TEST(ModularSolverSteps, NormIsNotCapped) {
    EXPECT_DOUBLE_EQ(ptimr1(std::vector<double>{3e200, 4e200}), 5e200);
}

TEST(ModularSolverSteps, NormMaximumStartsBelowEveryValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A leading NaN is passed over by the maximum; it still reaches the sum when the rest
    // is not zero.
    EXPECT_EQ(ptimr1(std::vector<double>{nan, 0.0, 0.0}), 0.0);
    EXPECT_TRUE(std::isnan(ptimr1(std::vector<double>{nan, 3.0, 4.0})));
    EXPECT_TRUE(std::isnan(ptimr1(std::vector<double>{nan, nan})));
    EXPECT_DOUBLE_EQ(ptimr1(std::vector<double>{-3.0, 4.0}), 5.0);
}

TEST(ModularSolverSteps, ReductionDoesNotClampUpdatedElements) {
    // The same matrix as the classic build's clamp test: here the mixed column keeps its size.
    std::vector<double> a{1.0, 1.0, 1e300, -1e300};
    std::vector<double> d(2);
    std::vector<double> e(1);
    std::vector<double> scratch(2);
    ptimr0(a, d, e, scratch, 2, 2);
    EXPECT_NEAR(d[1], std::sqrt(2.0) * 1e300, 1e286);
}

TEST(ModularSolverSteps, DataTransformSumsEveryTerm) {
    const std::vector<double> a{1.0, 1.0, 1.0};
    const std::vector<double> u{1e30, 1e30, -1e30};
    std::vector<double> y(3);
    ptimrq(u, a, y, 1, 3);
    // tau = 1e30 + 1e30 - 1e30 = 1e30: y(k) -= 2e30.
    const double shift = 2 * (1e30 + 1e30 - 1e30);
    EXPECT_EQ(y, (std::vector<double>{1e30 - shift, 1e30 - shift, -1e30 - shift}));
}

TEST(ModularSolverSteps, BackTransformationSumsEveryTerm) {
    const std::vector<double> a{0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    const std::vector<double> unit(3, 1.0);
    const std::vector<double> none(3, 0.0);
    std::vector<double> x{7.0, 2e30, -1e30};
    std::vector<double> scratch(3);
    ptimrk(x, unit, none, a, 3, 3, x, scratch);
    const double shift = 2 * (2e30 - 1e30);
    EXPECT_EQ(x, (std::vector<double>{7.0, 2e30 - shift, -1e30 - shift}));
}

}  // namespace
}  // namespace numerics
