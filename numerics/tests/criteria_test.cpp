/*
 * Checks how a CriteriaParameters record is filled. criteria_values writes the current row from a
 * distribution p on equidistant knots, a reference pref, the range and the measured and fitted
 * intensities. criteria_estimates maps each current value to an estimate by a Gaussian of width
 * sigma around ideal. expest runs both and sets total, which must equal vetoed_total, and it keeps
 * the discrp current value the caller supplies. Small hand-made arrays pin down which knots each
 * criterion reads, and sizes that are too small or unequal must throw std::invalid_argument.
 */
#include "numerics/criteria.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "criteria_sphere.hpp"

namespace numerics {
namespace {

using testing_support::sphere_distribution;

// Residuals of the given signs: ifit = intensity + sign.
struct Residuals {
    std::vector<double> intensity;
    std::vector<double> ifit;
};
Residuals residuals_of_signs(const std::vector<double>& signs) {
    // With every intensity equal to 1, ifit minus intensity reproduces each given sign. The
    // magnitudes differ between tests (0.1 here, 1 in the sysdev table), yet the expected sysdev
    // depends only on the signs.
    Residuals r{std::vector<double>(signs.size(), 1.0), {}};
    for (double sign : signs) r.ifit.push_back(1.0 + sign);
    return r;
}

Residuals alternating_residuals(int m) {
    std::vector<double> signs;
    // Every neighbouring pair changes sign, the pattern for which the sphere tests expect sysdev
    // 2.
    for (int j = 0; j < m; ++j) signs.push_back(j % 2 == 0 ? 0.1 : -0.1);
    return residuals_of_signs(signs);
}

TEST(InitialCriteria, InteractiveStartValues) {
    const CriteriaParameters v = initial_criteria_parameters();
    // The six entries of each row follow the order of the names checked in the next test.
    EXPECT_EQ(v.ideal, (CriteriaRow{0.7, 1.1, 0.0, 1.0, 1.0, 0.95}));
    EXPECT_EQ(v.sigma, (CriteriaRow{0.3, 0.6, 0.12, 0.12, 0.12, 0.12}));
    EXPECT_EQ(v.weight, (CriteriaRow{1, 3, 3, 3, 1, 1}));
    EXPECT_EQ(v.current, CriteriaRow{});
    EXPECT_EQ(v.estimate, CriteriaRow{});
    EXPECT_EQ(v.total, 0.0);
}

TEST(InitialCriteria, Names) {
    const CriterionNames names = initial_criterion_names();
    std::string joined;
    for (const std::string& name : names) joined += name;
    // Concatenating the names checks their spelling and their order in one comparison.
    EXPECT_EQ(joined, "DISCRPOSCILLSTABILSYSDEVPOSITVVALCEN");
    EXPECT_EQ(names[valcen], "VALCEN");
}

TEST(CriteriaValues, ExactSphere) {
    // A radius of 50 on 101 knots spans 0 to the diameter 100, matching the range passed below,
    // and p falls to exactly 0 at the last knot, where u = 2.
    const std::vector<double> p = sphere_distribution(50.0, 101);
    const Residuals d = alternating_residuals(40);
    CriteriaParameters v = initial_criteria_parameters();
    criteria_values(p, p, 0.0, 100.0, d.intensity, d.ifit, v);
    EXPECT_NEAR(v.current[oscill], 1.108, 1e-3);
    EXPECT_NEAR(v.current[valcen], 0.951, 1e-3);
    // positv is 1 because the sphere has no negative value.
    EXPECT_DOUBLE_EQ(v.current[positv], 1.0);
    EXPECT_EQ(v.current[stabil], 0.0);  // compared with itself
    // Forty alternating residuals give 39 sign changes in 39 pairs, hence 2.
    EXPECT_DOUBLE_EQ(v.current[sysdev], 2.0);
    // Neither scale nor the length unit matters.
    CriteriaParameters w = initial_criteria_parameters();
    // Radius 5 with range 0 to 10 changes the length unit tenfold and the factor 1e4 changes the
    // amplitude, yet oscill and valcen must agree to 1e-12.
    std::vector<double> scaled = sphere_distribution(5.0, 101);
    for (double& value : scaled) value *= 1e4;
    criteria_values(scaled, scaled, 0.0, 10.0, d.intensity, d.ifit, w);
    EXPECT_NEAR(w.current[oscill], v.current[oscill], 1e-12);
    EXPECT_NEAR(w.current[valcen], v.current[valcen], 1e-12);
}

TEST(CriteriaValues, HalfSineWaveHasOscillationOne) {
    const int nr = 1001;
    std::vector<double> p(nr);
    // The knots cover exactly one hump of the sine, for which oscill is expected to be 1; 1001
    // knots keep the discretisation inside the 1e-4 tolerance.
    for (int i = 0; i < nr; ++i) p[i] = std::sin(std::numbers::pi * i / (nr - 1));
    const Residuals d = alternating_residuals(10);
    // Only current is read afterwards, so the default values of the other rows do not matter.
    CriteriaParameters v;
    criteria_values(p, p, 10.0, 30.0, d.intensity, d.ifit, v);
    EXPECT_NEAR(v.current[oscill], 1.0, 1e-4);
}

TEST(CriteriaValues, OscillationByHand) {
    // p = 0, 1, 0, 1, 0 on [0, 4]: differences 1 over h = 1, sum 4; sum of p^2 over the
    // first four knots 2.
    const std::vector<double> p{0, 1, 0, 1, 0};
    const Residuals d = alternating_residuals(2);
    CriteriaParameters v;
    criteria_values(p, p, 0.0, 4.0, d.intensity, d.ifit, v);
    // The divisor is the single-precision literal 3.1416f widened to double, so DOUBLE_EQ passes
    // only if the implementation divides by that same float value.
    EXPECT_DOUBLE_EQ(v.current[oscill], std::sqrt(2.0) * 4 / double(3.1416f));
}

TEST(CriteriaValues, StabilityIsTheRelativeChangeInPercent) {
    const std::vector<double> p = sphere_distribution(50.0, 101);
    std::vector<double> pref = p;
    // Scaling the reference by 1.1 makes the difference 0.1 p. Measured against p that is 10
    // percent, against pref it would be about 9.09, so the expected 10 fixes p as the denominator.
    for (double& value : pref) value *= 1.1;
    // p is 0 at the last knot, so 1e6 in pref there would swamp any norm of the difference; the
    // 1e-12 tolerance shows that knot is skipped.
    pref.back() = 1e6;  // the last knot takes no part
    const Residuals d = alternating_residuals(5);
    CriteriaParameters v;
    criteria_values(p, pref, 0.0, 100.0, d.intensity, d.ifit, v);
    EXPECT_NEAR(v.current[stabil], 10.0, 1e-12);
}

// The expected values fit 2 × sign changes / (M − 1) for M residuals: 4 changes in 4 pairs give 2,
// and 1 change in 1 pair also gives 2.
TEST(CriteriaValues, SystematicDeviationCountsSignChanges) {
    const struct {
        std::vector<double> signs;
        double expected;
    } cases[] = {
        {{1, -1, 1, -1, 1}, 2.0},
        {{1, 1, 1, 1, 1}, 0.0},
        {{-1, -1, -1}, 0.0},
        {{1, -1, -1, 1, 1}, 1.0},  // 2 changes in 4 pairs
        {{1, 0, -1, 0, 1}, 0.0},   // a zero residual is no change of sign
        {{1, -1}, 2.0},
    };
    // The same sphere serves every row, so only the residual signs vary.
    const std::vector<double> p = sphere_distribution(1.0, 11);
    for (const auto& c : cases) {
        const Residuals d = residuals_of_signs(c.signs);
        CriteriaParameters v;
        criteria_values(p, p, 0.0, 2.0, d.intensity, d.ifit, v);
        // The size in the failure message identifies the row, as several rows share an
        // expectation.
        EXPECT_DOUBLE_EQ(v.current[sysdev], c.expected) << c.signs.size();
    }
}

TEST(CriteriaValues, PositivityIgnoresTheLastKnot) {
    const std::vector<double> p{3, -4, 0, 2, 2, -100};
    const Residuals d = alternating_residuals(2);
    CriteriaParameters v;
    criteria_values(p, p, 0.0, 1.0, d.intensity, d.ifit, v);
    // Leaving out the last knot, the positive values 3, 2, 2 give 9 + 4 + 4 = 17 and all values
    // give 9 + 16 + 0 + 4 + 4 = 33; had −100 counted, the denominator would be 10033.
    EXPECT_DOUBLE_EQ(v.current[positv], std::sqrt(17.0 / 33.0));
}

TEST(CriteriaValues, CentralValueTakesTheLargestRunOfOneSign) {
    const Residuals d = alternating_residuals(2);
    // A run scores its sum of squares over the sum of squares of all knots but the last. In the
    // first row {4, 5} gives 41 and 140 = 204 − 64, where 64 comes from the last knot 8; in the
    // third row the central 1, 2, 2, 2, 1 give 14 out of 16.
    const struct {
        std::vector<double> p;
        double expected;
    } cases[] = {
        // NR 8: the central knots 2..6 (1-based) hold the runs {2} {-3} {4, 5} {-6}.
        {{1, 2, -3, 4, 5, -6, 7, 8}, std::sqrt(41.0 / 140.0)},
        // A zero does not end a run: {2, 0, -3} is one run, as the product is not negative.
        {{1, 2, 0, -3, 1, -1, 7, 8}, std::sqrt(13.0 / 65.0)},
        // One sign over the central knots: their share of the norm.
        {{1, 1, 2, 2, 2, 1, 1, 9}, std::sqrt(14.0 / 16.0)},
        // NR 4: q = 1, the knots 1..3.
        {{1, -2, 3, 5}, std::sqrt(9.0 / 14.0)},
    };
    for (const auto& c : cases) {
        CriteriaParameters v;
        criteria_values(c.p, c.p, 0.0, 1.0, d.intensity, d.ifit, v);
        EXPECT_DOUBLE_EQ(v.current[valcen], c.expected) << c.p.size();
    }
}

TEST(CriteriaEstimates, GaussianAroundTheIdealValue) {
    CriteriaParameters v = initial_criteria_parameters();
    // Setting every current value to its ideal makes each untouched estimate exactly 1.
    v.current = v.ideal;
    v.current[oscill] = v.ideal[oscill] + v.sigma[oscill];
    v.current[positv] = v.ideal[positv] - 2 * v.sigma[positv];
    v.current[sysdev] = 0.5;
    // With 101 points the sysdev tolerance is 1/sqrt(100) = 0.1, well below the deviation 0.5, so
    // the Gaussian applies.
    criteria_estimates(101, v);
    EXPECT_EQ(v.estimate[discrp], 1.0);
    // One sigma above the ideal gives exp(−1).
    EXPECT_NEAR(v.estimate[oscill], 0.36787944117144233, 1e-15);
    EXPECT_EQ(v.estimate[stabil], 1.0);
    EXPECT_NEAR(v.estimate[sysdev], std::exp(-std::pow(0.5 / 0.12, 2)), 1e-15);
    // Two sigma below gives exp(−4), so the Gaussian treats both sides of the ideal alike.
    EXPECT_NEAR(v.estimate[positv], std::exp(-4.0), 1e-15);
    EXPECT_EQ(v.estimate[valcen], 1.0);
}

TEST(CriteriaEstimates, SysdevNearItsIdealCountsAsIdeal) {
    // With M points, closer than 1/sqrt(M - 1) to the ideal gives 1.
    const struct {
        int points;
        double sysdev;
        double expected;
    } cases[] = {
        {101, 0.95, 1.0},
        {101, 1.05, 1.0},
        {101, 0.85, std::exp(-std::pow(0.15 / 0.12, 2))},
        {101, 1.1, std::exp(-std::pow((1.1 - 1.0) / 0.12, 2))},  // not below 0.1
        {101, 0.91, 1.0},
        {5, 0.6, 1.0},  // 0.4 < 1/2
        {2, 0.0, std::exp(-std::pow(1 / 0.12, 2))},
    };
    // For 101 points the limit is 0.1: 0.95, 1.05 and 0.91 fall inside it, 0.85 does not, and 1.1
    // − 1.0 is not strictly below it. For 5 points the limit is 0.5, and for 2 points it is 1,
    // which a deviation of exactly 1 does not undercut.
    for (const auto& c : cases) {
        CriteriaParameters v = initial_criteria_parameters();
        v.current[sysdev] = c.sysdev;
        criteria_estimates(c.points, v);
        EXPECT_NEAR(v.estimate[sysdev], c.expected, 1e-15) << c.points << ' ' << c.sysdev;
    }
    CriteriaParameters v = initial_criteria_parameters();
    // A single point leaves M − 1 = 0, for which no limit exists, and the call throws.
    EXPECT_THROW(criteria_estimates(1, v), std::invalid_argument);
}

TEST(Expest, ScoresTheSphereWithTheInteractiveTotal) {
    const std::vector<double> p = sphere_distribution(50.0, 101);
    const Residuals d = alternating_residuals(200);
    CriteriaParameters v = initial_criteria_parameters();
    // expest leaves discrp as the caller set it, so setting it at its ideal 0.7 makes that
    // estimate 1.
    v.current[discrp] = 0.7;
    expest(p, p, 0.0, 100.0, d.intensity, d.ifit, v);
    EXPECT_NEAR(v.current[oscill], 1.108, 1e-3);
    EXPECT_EQ(v.estimate[discrp], 1.0);
    EXPECT_EQ(v.estimate[stabil], 1.0);
    EXPECT_GT(v.total, 0.0);
    EXPECT_DOUBLE_EQ(v.total, vetoed_total(v));
    double sum = 0.0;
    for (int k = 0; k < criteria_count; ++k) sum += v.weight[k] * v.estimate[k];
    // The weights 1, 3, 3, 3, 1, 1 sum to 12, the divisor of the weighted mean.
    EXPECT_DOUBLE_EQ(v.total, sum / 12);
}

TEST(Expest, AnAllZeroDistributionHasTotalZero) {
    const Residuals d = residuals_of_signs({1, 1, 1, 1});
    for (double last : {0.0, 5.0}) {
        // An all-zero p gives 0/0 in the oscill ratio, and the test expects a total of 0 instead
        // of NaN.
        std::vector<double> p(21, 0.0);
        p.back() = last;  // the last knot is in no denominator
        CriteriaParameters v = initial_criteria_parameters();
        v.current[discrp] = 0.7;
        expest(p, p, 0.0, 1.0, d.intensity, d.ifit, v);
        EXPECT_EQ(v.total, 0.0) << last;
        EXPECT_FALSE(std::isfinite(v.current[oscill]));
    }
}

// Three records make the weighted sum NaN in different ways: a NaN current value, a zero sigma
// with current equal to ideal, and all weights zero, which gives 0/0 in the mean. Each must give
// total 0.
TEST(Expest, ATotalThatIsNotANumberBecomesZero) {
    const std::vector<double> p = sphere_distribution(50.0, 101);
    const Residuals d = alternating_residuals(50);
    CriteriaParameters v = initial_criteria_parameters();
    v.current[discrp] = std::numeric_limits<double>::quiet_NaN();  // a failed discrepancy
    expest(p, p, 0.0, 100.0, d.intensity, d.ifit, v);
    EXPECT_EQ(v.total, 0.0);

    CriteriaParameters zero_width = initial_criteria_parameters();
    zero_width.current[discrp] = 0.7;
    zero_width.sigma[discrp] = 0.0;  // 0/0 in the estimate
    expest(p, p, 0.0, 100.0, d.intensity, d.ifit, zero_width);
    EXPECT_EQ(zero_width.total, 0.0);

    CriteriaParameters no_weights = initial_criteria_parameters();
    no_weights.current[discrp] = 0.7;
    no_weights.weight = CriteriaRow{};
    expest(p, p, 0.0, 100.0, d.intensity, d.ifit, no_weights);
    EXPECT_EQ(no_weights.total, 0.0);
}

TEST(Expest, KeepsTheParametersAndTheCallersDiscrepancy) {
    const std::vector<double> p = sphere_distribution(50.0, 101);
    const Residuals d = alternating_residuals(50);
    CriteriaParameters v = initial_criteria_parameters();
    v.sigma[oscill] = 0.9;
    v.weight[valcen] = 7;
    v.current[discrp] = 0.42;
    // A full copy lets the checks below show that expest writes neither sigma nor weight nor
    // ideal.
    const CriteriaParameters before = v;
    expest(p, p, 0.0, 100.0, d.intensity, d.ifit, v);
    EXPECT_EQ(v.sigma, before.sigma);
    EXPECT_EQ(v.weight, before.weight);
    EXPECT_EQ(v.ideal, before.ideal);
    EXPECT_EQ(v.current[discrp], 0.42);
    // The estimate uses the caller's 0.42 with ideal 0.7 and sigma 0.3: exp(−(0.28/0.3)^2) ≈
    // 0.418.
    EXPECT_NEAR(v.estimate[discrp], std::exp(-std::pow((0.7 - 0.42) / 0.3, 2)), 1e-15);
}

TEST(Expest, TooFewKnotsOrPointsAndMismatchedArraysThrow) {
    const std::vector<double> p5{1, 2, 3, 2, 1};
    const std::vector<double> p4{1, 2, 2, 1};
    const std::vector<double> two{1, 2};
    const std::vector<double> one{1};
    CriteriaParameters v = initial_criteria_parameters();
    // Five knots and two residuals are the smallest sizes accepted. Four knots, p and pref of
    // unequal length, a single residual, or intensity and ifit of unequal length all throw.
    EXPECT_NO_THROW(expest(p5, p5, 0, 1, two, two, v));
    EXPECT_THROW(expest(p4, p4, 0, 1, two, two, v), std::invalid_argument);
    EXPECT_THROW(expest(p5, p4, 0, 1, two, two, v), std::invalid_argument);
    EXPECT_THROW(expest(p5, p5, 0, 1, one, one, v), std::invalid_argument);
    EXPECT_THROW(expest(p5, p5, 0, 1, two, one, v), std::invalid_argument);
    // criteria_values refuses three knots by itself as well.
    EXPECT_THROW(criteria_values(std::vector<double>{1, 2, 3}, std::vector<double>{1, 2, 3}, 0, 1,
                                 two, two, v),
                 std::invalid_argument);
}

}  // namespace
}  // namespace numerics
