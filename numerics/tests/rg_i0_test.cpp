/*
 * Tests rgyri0, which turns a distribution p on the knots r into a radius of gyration rg and a
 * forward value i0, set by a job number and a power of r. The cases show rg = sqrt(S2 * shape
 * factor / S0) and i0 = S0 * forward factor, where S0 sums p r^power and S2 sums p r^(power + 2)
 * over the knots. Job 2 leaves both outputs untouched. Grids of one knot or of unequal lengths
 * throw.
 */
#include "numerics/rg_i0.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace numerics {
namespace {

std::vector<double> knots(double rmin, double rmax, int nr) {
    std::vector<double> r(nr);
    // Evenly spaced knots from rmin to rmax inclusive; nr must be at least 2.
    for (int k = 0; k < nr; ++k) r[k] = rmin + k * (rmax - rmin) / (nr - 1);
    return r;
}

TEST(Rgyri0, HomogeneousSphere) {
    // p(r) = r^2 (1 - 3r/4R + r^3/16R^3): Rg = sqrt(3/5) R, I(0) = 4 pi R^3 / 3.
    const double radius = 50.0;
    // 101 knots on 0..2R give spacing 1, and p vanishes at r = 2R; the knot sums only approximate
    // the integrals, hence the relative tolerances.
    const std::vector<double> r = knots(0.0, 2 * radius, 101);
    std::vector<double> p(r.size());
    for (std::size_t k = 0; k < r.size(); ++k) {
        const double u = r[k] / radius;
        p[k] = r[k] * r[k] * (1 - 0.75 * u + u * u * u / 16);
    }
    double rg = 0.0;
    double i0 = 0.0;
    rgyri0(0, 0, r, p, rg, i0);
    const double exact_rg = std::sqrt(0.6) * radius;
    const double exact_i0 = 4 * std::numbers::pi * std::pow(radius, 3) / 3;
    EXPECT_NEAR(rg, exact_rg, 1e-6 * exact_rg);
    EXPECT_NEAR(i0, exact_i0, 1e-5 * exact_i0);
}

TEST(Rgyri0, ConstantDistributionByHand) {
    // S0 = 10.5, S2 = 385: Rg = sqrt(385 * 0.5 / 10.5), I0 = 10.5 * 12.5664.
    const std::vector<double> r = knots(0.0, 10.0, 11);
    const std::vector<double> p(11, 1.0);
    double rg = 0.0;
    double i0 = 0.0;
    rgyri0(0, 0, r, p, rg, i0);
    EXPECT_DOUBLE_EQ(rg, std::sqrt(385 * 0.5 / 10.5));
    EXPECT_NEAR(rg, 4.2817, 5e-5);
    // The forward factors are float literals, so the expected value carries the same
    // single-precision rounding and an exact comparison can hold.
    EXPECT_DOUBLE_EQ(i0, 10.5 * static_cast<double>(12.5664f));
    EXPECT_NEAR(i0, 131.9472, 5e-5);
}

struct JobCase {
    int job;
    int power;
    double shape_factor;
    double forward_factor;
};

void PrintTo(const JobCase& c, std::ostream* out) { *out << "job " << c.job << ", power " << c.power; }

class FactorsBySystemType : public testing::TestWithParam<JobCase> {};

// p = 1 on r = 1, 2, 3 (spacing 1): with power m the sums are
// S0 = (m == 0 ? 0.5 : 0) + 2^m + 3^m and S2 = 2^(m+2) + 3^(m+2).
TEST_P(FactorsBySystemType, ShapeAndForwardFactors) {
    const JobCase c = GetParam();
    const std::vector<double> r{1.0, 2.0, 3.0};
    const std::vector<double> p{1.0, 1.0, 1.0};
    // On knots 1, 2, 3 the first knot adds half its value to S0 only for power 0 and never adds to
    // S2; power 3 gives S0 = 8 + 27 = 35 and S2 = 32 + 243 = 275.
    const double s0 = (c.power == 0 ? 0.5 : 0.0) + std::pow(2.0, c.power) + std::pow(3.0, c.power);
    const double s2 = std::pow(2.0, c.power + 2) + std::pow(3.0, c.power + 2);
    double rg = 0.0;
    double i0 = 0.0;
    rgyri0(c.job, c.power, r, p, rg, i0);
    EXPECT_DOUBLE_EQ(rg, std::sqrt(s2 * c.shape_factor / s0));
    EXPECT_DOUBLE_EQ(i0, s0 * c.forward_factor);
}

// Job 6 appears with powers 2, 4 and 0, each with its own forward factor, so the factor depends on
// the power as well as the job.
INSTANTIATE_TEST_SUITE_P(EveryType, FactorsBySystemType,
                         testing::Values(JobCase{0, 0, 0.5, 12.5664f}, JobCase{1, 3, 0.6, 4.1888f},
                                         JobCase{3, 0, 0.5, 3.1416f}, JobCase{4, 0, 0.5, 6.2832f},
                                         JobCase{5, 1, 1.0 / 12, 1.0}, JobCase{6, 2, 1.0, 12.5664f},
                                         JobCase{6, 4, 1.0, 1.3963f}, JobCase{6, 0, 1.0, 1.0},
                                         JobCase{7, 0, 0.5, 1.0}),
                         [](const testing::TestParamInfo<JobCase>& info) {
                             const JobCase& c = info.param;
                             return "job_" + std::to_string(c.job) + "_power_" + std::to_string(c.power);
                         });

TEST(Rgyri0, FormFactorTypeLeavesTheResultsAlone) {
    const std::vector<double> r = knots(0.0, 10.0, 11);
    const std::vector<double> p(11, 1.0);
    double rg = -1.0;
    double i0 = -2.0;
    // Job 2 writes neither output, so the sentinels -1 and -2 must survive.
    rgyri0(2, 0, r, p, rg, i0);
    EXPECT_EQ(rg, -1.0);
    EXPECT_EQ(i0, -2.0);
}

TEST(Rgyri0, ZeroSolutionGivesZeros) {
    const std::vector<double> r = knots(0.0, 10.0, 11);
    const std::vector<double> p(11, 0.0);
    double rg = -1.0;
    double i0 = -2.0;
    // Both sums are zero here; the test expects 0 for rg too, so 0 / 0 must not reach the result.
    rgyri0(0, 0, r, p, rg, i0);
    EXPECT_EQ(rg, 0.0);
    EXPECT_EQ(i0, 0.0);
}

TEST(Rgyri0, FirstKnotEntersNeitherSumForPositivePowers) {
    const std::vector<double> r{2.0, 3.0, 4.0};
    double rg_with = 0.0;
    double i0_with = 0.0;
    double rg_without = 0.0;
    double i0_without = 0.0;
    // With power 3 the first knot weighs in neither sum, so changing its p from 100 to 0 must
    // leave both results bit-identical.
    rgyri0(1, 3, r, std::vector<double>{100.0, 1.0, 2.0}, rg_with, i0_with);
    rgyri0(1, 3, r, std::vector<double>{0.0, 1.0, 2.0}, rg_without, i0_without);
    EXPECT_EQ(rg_with, rg_without);
    EXPECT_EQ(i0_with, i0_without);
}

TEST(Rgyri0, RejectsGridsTooShortOrOfTheWrongLength) {
    double rg = 0.0;
    double i0 = 0.0;
    // A single knot, and knot and value arrays of different lengths, both throw
    // std::invalid_argument.
    EXPECT_THROW(rgyri0(0, 0, std::vector<double>{1.0}, std::vector<double>{1.0}, rg, i0),
                 std::invalid_argument);
    EXPECT_THROW(rgyri0(0, 0, std::vector<double>{1.0, 2.0}, std::vector<double>{1.0}, rg, i0),
                 std::invalid_argument);
}

}  // namespace
}  // namespace numerics
