/*
 * Checks that compute_i_reg and compute_rg_i0 store exactly what a direct call to the system's
 * transform or Rg routines gives on the grids those results should use. set_up builds a solved
 * job-0 problem: a sphere p(r) on 21 points and a five-point merged curve. transform_at and grid
 * then recompute the expected values independently. The parameterised cases fix how many points
 * the low-s grid gets and how many model points enter the Guinier line. A plain test covers a
 * curve that starts at s = 0, where the measured points are used instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pipeline_steps.hpp"
#include "sphere_problem.hpp"

namespace vard5 {
namespace {

using testing_support::sphere_distribution;

// A solved job-0 problem on [0, rmax] with 21 r points, p of a sphere of diameter rmax, the
// norm factor 2 and a merged curve of five points that starts with s1, s2.
void set_up(vard_data& problem, double s1, double s2, double rmax) {
    // A fatal assertion here returns only from set_up, so the calling test goes on with a
    // half-built problem and fails later.
    ASSERT_TRUE(allocate_system(problem.system, 0, 0.0, rmax));
    problem.system->norm = 2.0;
    problem.nr = 21;
    // Twenty steps of rmax / 20 make r run from 0 to rmax inclusive over the 21 points.
    problem.dr = rmax / 20;
    for (int i = 0; i < 21; ++i) {
        const double r = problem.dr * i;
        problem.r.push_back(r);
        // With radius rmax / 2, p falls to zero at r = rmax: t = 2 gives 1 - 1.5 + 8 / 16 = 0.
        problem.p.push_back(sphere_distribution(r, rmax / 2));
    }
    for (int i = 0; i < 5; ++i) {
        // The second point is set to s2 itself, since s1 + (s2 - s1) need not round back to s2.
        // For 0.25, 0.3125 the curve is 0.25, 0.3125, 0.375, 0.4375, 0.5.
        const double s = i == 1 ? s2 : s1 + (s2 - s1) * i;
        problem.s.push_back(s);
        // The 0.1 i offsets keep the five intensities distinct, so a value taken from the wrong
        // point shows up.
        problem.j_exp.push_back(std::exp(-s * s) + 0.1 * i);
    }
    // The table reaches the largest s times rmax, which covers every s r product of the merged
    // curve and of any grid below s1.
    problem.system->build_kernel_table(problem.s.back() * rmax);
}

// Reference values: the system's own transform of the problem's r and p at the given s.
std::vector<double> transform_at(const vard_data& problem, const std::vector<double>& s) {
    std::vector<double> result(s.size());
    problem.system->transform(problem.r, problem.p, s, result);
    return result;
}

// Points are i * step rather than a running sum, so they match a grid built the same way bit for
// bit.
std::vector<double> grid(int count, double step) {
    std::vector<double> s;
    for (int i = 0; i < count; ++i) s.push_back(i * step);
    return s;
}

struct low_grid_case {
    std::string name;
    double s1;
    double s2;
    // Otherwise, the expected number of grid points from 0 with step s1 / count, the last one just
    // below s1.
    int count;  // 0: no grid below s1
};

// Makes gtest print a failing parameter by its case name.
void PrintTo(const low_grid_case& c, std::ostream* out) { *out << c.name; }

class RegularisedIntensity : public ::testing::TestWithParam<low_grid_case> {};

TEST_P(RegularisedIntensity, CoversTheMergedCurveAndAGridFromZeroWhenTheDataStartAway) {
    const low_grid_case& c = GetParam();
    vard_data problem;
    set_up(problem, c.s1, c.s2, 8.0);
    compute_i_reg(problem);
    // EXPECT_EQ on the vectors demands bitwise equality, so i_reg must come from this same
    // transform call and not from an equivalent formula.
    EXPECT_EQ(problem.i_reg, transform_at(problem, problem.s));
    if (c.count == 0) {
        EXPECT_TRUE(problem.s_low.empty());
        EXPECT_TRUE(problem.i_reg_low.empty());
        return;
    }
    // FourSteps: step 0.25 / 4 = 0.0625 gives 0, 0.0625, 0.125, 0.1875.
    const std::vector<double> expected = grid(c.count, c.s1 / c.count);
    ASSERT_EQ(problem.s_low.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(problem.s_low[i], expected[i]);
    EXPECT_EQ(problem.i_reg_low, transform_at(problem, problem.s_low));
}

// The cases expect the count to follow the ceiling of s1 over the first step (4, and 6 for the
// inexact 0.05 / 0.01). The count is held to 28 when that quotient is 512. There is no grid when
// the quotient is 1 or s1 is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegularisedIntensity,
    ::testing::Values(low_grid_case{"FourSteps", 0.25, 0.3125, 4},
                      low_grid_case{"AtMost28Points", 0.5, 0.5 + 0x1.0p-10, 28},
                      // 0.05 / 0.01 is slightly above 5 in floating point.
                      low_grid_case{"QuotientAboveFive", 0.05, 0.06, 6},
                      low_grid_case{"OneStepFromZero", 0.1, 0.2, 0},
                      low_grid_case{"StartAtZero", 0.0, 0.01, 0}),
    [](const ::testing::TestParamInfo<low_grid_case>& info) { return info.param.name; });

struct guinier_case {
    std::string name;
    double s1;
    double s2;
    double rmax;
    // The grid itself has max(3, ceil(s1 / (s2 - s1))) steps below s1; count is how many of them,
    // from 0, the Guinier line is expected to take.
    int count;  // points of the model curve from 0 that enter the Guinier line
};

void PrintTo(const guinier_case& c, std::ostream* out) { *out << c.name; }

class RgAndI0 : public ::testing::TestWithParam<guinier_case> {};

TEST_P(RgAndI0, TheGuinierLineTakesTheModelCurveBelowTwoOverRmax) {
    const guinier_case& c = GetParam();
    vard_data problem;
    set_up(problem, c.s1, c.s2, c.rmax);
    compute_rg_i0(problem);
    // OneStepGivesThreePoints: s1 / (s2 - s1) = 1, raised to 3, so the step is 0.1 / 3.
    const int n = std::max(3, static_cast<int>(std::ceil(c.s1 / (c.s2 - c.s1))));
    const std::vector<double> s = grid(c.count, c.s1 / n);
    // The reciprocal-space Rg and I0 must come from the model curve, not from the measured
    // intensities.
    const rg_i0 reciprocal = problem.system->reciprocal_space_rg(s, transform_at(problem, s));
    EXPECT_EQ(problem.rg_reciprocal, reciprocal.rg);
    EXPECT_EQ(problem.i0_reciprocal, reciprocal.i0);
    // The real-space values depend only on r and p, so they are the same for every case.
    const rg_i0 real = problem.system->real_space_rg(problem.r, problem.p);
    EXPECT_EQ(problem.rg_real, real.rg);
    EXPECT_EQ(problem.i0_real, real.i0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RgAndI0,
    ::testing::Values(guinier_case{"AllFourBelowTheLimit", 0.25, 0.3125, 8.0, 4},
                      guinier_case{"CutToThree", 0.25, 0.3125, 16.0, 3},
                      guinier_case{"OneStepGivesThreePoints", 0.1, 0.2, 8.0, 3},
                      // 512 steps below s1, of which ceil((2/8) / (0.5/512)) = 256 count.
                      guinier_case{"ManyStepsCutByRmax", 0.5, 0.5 + 0x1.0p-10, 8.0, 256}),
    [](const ::testing::TestParamInfo<guinier_case>& info) { return info.param.name; });

// With s1 = 0 there is no model grid below the data, and the Guinier line takes the first three
// measured points instead.
TEST(RgAndI0, ACurveFromZeroGivesItsFirstThreePointsOnTheAbsoluteScale) {
    vard_data problem;
    set_up(problem, 0.0, 0.01, 8.0);
    compute_rg_i0(problem);
    const std::vector<double> s(problem.s.begin(), problem.s.begin() + 3);
    std::vector<double> intensity;
    // The factor 2.0 is the norm set in set_up, which puts the measured curve on the absolute
    // scale.
    for (int i = 0; i < 3; ++i) intensity.push_back(problem.j_exp[static_cast<std::size_t>(i)] * 2.0);
    const rg_i0 reciprocal = problem.system->reciprocal_space_rg(s, intensity);
    EXPECT_EQ(problem.rg_reciprocal, reciprocal.rg);
    EXPECT_EQ(problem.i0_reciprocal, reciprocal.i0);
}

}  // namespace
}  // namespace vard5
