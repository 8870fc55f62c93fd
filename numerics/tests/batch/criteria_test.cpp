// The criteria as the batch engine builds them: its own start values of DISCRP and SYSDEV
// and the total with the end-slope term.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../criteria_sphere.hpp"
#include "numerics/criteria.hpp"

namespace numerics {
namespace {

using testing_support::sphere_distribution;

struct Residuals {
    std::vector<double> intensity;
    std::vector<double> ifit;
};

// Residuals alternating in sign (SYSDEV 2) or all of one sign (SYSDEV 0).
Residuals residuals(int m, bool alternating) {
    Residuals r{std::vector<double>(m, 1.0), {}};
    for (int j = 0; j < m; ++j) r.ifit.push_back(alternating && j % 2 ? 0.9 : 1.1);
    return r;
}

TEST(BatchCriteria, StartValues) {
    const CriteriaParameters v = initial_criteria_parameters();
    EXPECT_EQ(v.ideal, (CriteriaRow{1.0, 1.1, 0.0, 1.0, 1.0, 0.95}));
    EXPECT_EQ(v.sigma, (CriteriaRow{0.5, 0.6, 0.12, 0.2, 0.12, 0.12}));
    EXPECT_EQ(v.weight, (CriteriaRow{1, 3, 3, 4, 1, 1}));
    EXPECT_EQ(v.current, CriteriaRow{});
    EXPECT_EQ(v.estimate, CriteriaRow{});
    EXPECT_EQ(v.total, 0.0);
}

TEST(BatchCriteria, SphereScoredWithTheEndSlope) {
    const std::vector<double> p = sphere_distribution(50.0, 101);
    // About 100 residual pairs, half of them changing sign: SYSDEV 1.
    Residuals d = residuals(101, false);
    for (int j = 0; j < 101; ++j) d.ifit[j] = (j / 2) % 2 ? 0.9 : 1.1;
    CriteriaParameters v = initial_criteria_parameters();
    v.current[discrp] = 1.0;
    expest(p, p, 0.0, 100.0, d.intensity, d.ifit, v);
    EXPECT_NEAR(v.current[oscill], 1.108, 1e-3);
    EXPECT_NEAR(v.current[valcen], 0.951, 1e-3);
    EXPECT_DOUBLE_EQ(v.current[positv], 1.0);
    EXPECT_EQ(v.estimate[sysdev], 1.0);
    // p(r) falls to 0 as (rmax - r)^2: a slope of 0.7 relative to its height, below the
    // steep-drop limit.
    const double slope = end_slope(p, 0.0, 100.0);
    EXPECT_NEAR(slope, 0.70, 0.01);
    EXPECT_DOUBLE_EQ(v.total, end_slope_total(v, slope));
    EXPECT_NE(v.total, vetoed_total(v));
}

TEST(BatchCriteria, SteepEndGivesATenth) {
    // The sphere cut at three quarters of its diameter, where p(r) still falls steeply.
    const std::vector<double> sphere = sphere_distribution(50.0, 101);
    const std::vector<double> p(sphere.begin(), sphere.begin() + 76);
    const Residuals d = residuals(40, true);
    CriteriaParameters v = initial_criteria_parameters();
    v.current[discrp] = 1.0;
    expest(p, p, 0.0, 75.0, d.intensity, d.ifit, v);
    EXPECT_GT(end_slope(p, 0.0, 75.0), 1.7);
    EXPECT_EQ(v.total, 0.1);
}

TEST(BatchCriteria, AnAllZeroDistributionHasTotalZero) {
    // The poor-fit rule would give it 1e-5, a number the ALPHA scan would compare.
    const std::vector<double> p(30, 0.0);
    const Residuals d = residuals(40, false);
    CriteriaParameters v = initial_criteria_parameters();
    v.current[discrp] = 10.0;
    expest(p, p, 0.0, 1.0, d.intensity, d.ifit, v);
    EXPECT_LT(v.estimate[discrp], 1e-4);
    EXPECT_EQ(v.total, 0.0);
}

TEST(BatchCriteria, ATotalThatIsNotANumberBecomesZero) {
    // No positive value: the end slope has no finite height to be measured against.
    std::vector<double> p = sphere_distribution(50.0, 101);
    for (double& value : p) value = -value;
    const Residuals d = residuals(40, true);
    CriteriaParameters v = initial_criteria_parameters();
    v.current[discrp] = 1.0;
    expest(p, p, 0.0, 100.0, d.intensity, d.ifit, v);
    EXPECT_EQ(v.current[positv], 0.0);
    EXPECT_EQ(v.total, 0.0);
}

}  // namespace
}  // namespace numerics
