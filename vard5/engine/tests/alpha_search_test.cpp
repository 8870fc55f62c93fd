#include <gtest/gtest.h>

#include <string>

#include "pipeline_steps.hpp"

namespace vard5 {
namespace {

struct highest_alpha_case {
    std::string name;
    double r_last;
    double element;  // every element of the 10 x 4 weighted kernel matrix
    double weight;
    double alpha;
};

void PrintTo(const highest_alpha_case& c, std::ostream* out) { *out << c.name; }

class HighestAlpha : public ::testing::TestWithParam<highest_alpha_case> {};

// h = dr^2 S / (nfree b), b = min(1000 r(nr)^2, 1e10), kept within the single-precision
// neighbours of 1e-15 and 1e30.
TEST_P(HighestAlpha, FollowsTheSumOfSquaresWithinItsBounds) {
    const highest_alpha_case& c = GetParam();
    vard_data problem;
    problem.nr = 6;
    problem.force_zero_rmin = true;
    problem.force_zero_rmax = true;
    problem.dr = 2.0;
    problem.r = {0, 1, 2, 3, 4, c.r_last};
    problem.weighted_kernel_matrix = matrix::Constant(10, 4, c.element);
    EXPECT_DOUBLE_EQ(estimate_highest_alpha(problem), c.alpha);
    EXPECT_EQ(problem.factorise_weight, c.weight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HighestAlpha,
    ::testing::Values(
        // S = 40 * 9 = 360, b = 1000 * 100: h = 4 * 360 / (4 * 1e5).
        highest_alpha_case{"Plain", 10.0, 3.0, 1e5, 4.0 * 360.0 / 4e5},
        highest_alpha_case{"WeightCapped", 1e4, 3.0, 1e10, 4.0 * 360.0 / 4e10},
        highest_alpha_case{"Floor", 10.0, 1e-12, 1e5, 1.0000000036274937e-15},
        highest_alpha_case{"Ceiling", 10.0, 1e30, 1e5, 1.0000000150474662e30}),
    [](const ::testing::TestParamInfo<highest_alpha_case>& info) { return info.param.name; });

}  // namespace
}  // namespace vard5
