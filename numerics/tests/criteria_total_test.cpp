/*
 * Checks how criteria estimates combine into one total. vetoed_total forms the weighted mean and
 * applies a veto on oscill and sysdev. end_slope fits lines through the last knots and scales the
 * steepest slope by range over height. end_slope_total adds an end term of weight 6 and applies
 * override rules in a fixed order. scored supplies fixed weights with current values at the
 * ideals, and each test overwrites only what it examines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "numerics/criteria.hpp"

namespace numerics {
namespace {

CriteriaParameters scored(const CriteriaRow& estimate) {
    CriteriaParameters v = initial_criteria_parameters();
    v.weight = {1, 3, 3, 3, 1, 1};
    v.estimate = estimate;
    v.current = {0.7, 1.1, 0.0, 1.0, 1.0, 0.95};
    return v;
}

TEST(VetoedTotal, WeightedMeanOfTheEstimates) {
    const CriteriaParameters v = scored({1.0, 0.5, 1.0, 0.2, 1.0, 0.0});
    // 1 + 3 × 0.5 + 3 + 3 × 0.2 + 1 + 0 = 7.1 over the weight sum 12.
    EXPECT_DOUBLE_EQ(vetoed_total(v), (1 + 1.5 + 3 + 0.6 + 1 + 0) / 12);
}

TEST(VetoedTotal, OscillatingAndDeviatingSolutionsScoreZero) {
    const struct {
        double oscill;
        double sysdev;
        bool vetoed;
    } cases[] = {
        {14.0, 0.6, true}, {13.0, 0.6, false}, {14.0, 0.5, false}, {100.0, 2.0, true},
        {1.1, 2.0, false},
    };
    // A veto needs both values high: 14 with 0.6 gives 0, while lowering oscill to 13 or sysdev to
    // 0.5 leaves the unvetoed total 12/12 = 1.
    for (const auto& c : cases) {
        CriteriaParameters v = scored({1, 1, 1, 1, 1, 1});
        v.current[oscill] = c.oscill;
        v.current[sysdev] = c.sysdev;
        EXPECT_EQ(vetoed_total(v), c.vetoed ? 0.0 : 1.0) << c.oscill << ' ' << c.sysdev;
    }
}

std::vector<double> knots(double rmin, double rmax, int nr) {
    std::vector<double> r(nr);
    // Spaces nr knots evenly with both ends included; nr must be at least 2, since nr − 1 is a
    // divisor.
    for (int i = 0; i < nr; ++i) r[i] = rmin + (rmax - rmin) * i / (nr - 1);
    return r;
}

TEST(EndSlope, StraightDescentToRmax) {
    // p = 10 - r on [0, 10]: every line has slope -1, the height is p(0) = 10, P = 1 * 10 / 10.
    std::vector<double> p;
    for (double r : knots(0.0, 10.0, 11)) p.push_back(10.0 - r);
    EXPECT_NEAR(end_slope(p, 0.0, 10.0), 1.0, 1e-6);
}

TEST(EndSlope, SteepestOfTheThreeLinesAndHeightBelowRmax) {
    // Flat up to the last three knots, then a fall: the 3-point line is the steepest.
    // The last knot is no candidate for the height.
    const std::vector<double> p{1, 1, 1, 1, 1, 1, 1, 0.5, 0, 50};
    // Knots 0..9 on [0, 9]: the lines end at x = 9, 8, 7 ... with y = 50, 0, 0.5, 1, 1.
    const std::vector<double> x{9, 8, 7, 6, 5};
    const std::vector<double> y{50, 0, 0.5, 1, 1};
    double steepest = 0.0;
    for (int n : {5, 4, 3}) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (int i = 0; i < n; ++i) {
            sx += x[i];
            sy += y[i];
            sxx += x[i] * x[i];
            sxy += x[i] * y[i];
        }
        // The least-squares slope of n points, taken from the last knot inward for n = 5, 4 and 3;
        // the largest magnitude is kept.
        steepest = std::max(steepest, std::abs((n * sxy - sx * sy) / (n * sxx - sx * sx)));
    }
    // The height is 1, the largest value below the last knot, so the expected result is slope × 9
    // / 1.
    EXPECT_NEAR(end_slope(p, 0.0, 9.0), steepest * 9.0 / 1.0, 1e-4);
}

TEST(EndSlope, NoPositiveValueGivesNoFiniteSlope) {
    const std::vector<double> p{-1, -2, -3, -2, -1, 0};
    // With no positive value there is no height to divide by, so the result is not finite; four
    // knots are refused outright.
    EXPECT_FALSE(std::isfinite(end_slope(p, 0.0, 5.0)));
    EXPECT_THROW(end_slope(std::vector<double>{1, 2, 3, 0}, 0.0, 3.0), std::invalid_argument);
}

TEST(EndSlopeTotal, WeightedMeanWithTheEndTerm) {
    const CriteriaParameters v = scored({1.0, 0.5, 1.0, 0.5, 1.0, 0.5});
    const double estimates = 1 + 1.5 + 3 + 1.5 + 1 + 0.5;
    // The criteria weights sum to 12 and the end term adds 6, hence 18; at slope 0 the end term is
    // 1.
    EXPECT_DOUBLE_EQ(end_slope_total(v, 0.0), (estimates + 6) / 18);
    const double p = 0.75;  // steepness 0.6, end term 0.4
    // Steepness is |P| / sqrt(P^2 + 1): 0.75 / 1.25 = 0.6, so the sign of P does not matter.
    EXPECT_DOUBLE_EQ(end_slope_total(v, p), (estimates + 6 * (1 - 0.6)) / 18);
    EXPECT_DOUBLE_EQ(end_slope_total(v, -p), end_slope_total(v, p));
}

TEST(EndSlopeTotal, OverrideRulesInTheirOrder) {
    const double steep = 2.0;  // steepness 2 / sqrt(5) = 0.894 > 0.86
    const double gentle = 1.0;  // 0.707
    const struct {
        const char* name;
        double oscill;
        double sysdev;
        double est_discrp;
        double est_sysdev;
        double weight_discrp;
        double end_slope;
        double expected;  // NaN: the weighted mean
    } cases[] = {
        {"veto", 14.0, 0.6, 1.0, 1.0, 1.0, gentle, 0.0},
        {"steep drop", 1.0, 1.0, 1.0, 1.0, 1.0, steep, 0.1},
        {"steep drop after the veto", 14.0, 0.6, 1.0, 1.0, 1.0, steep, 0.1},
        {"poor fit, floor", 1.0, 1.0, 1e-6, 0.2, 1.0, steep, 1e-5},
        {"poor fit after the veto", 14.0, 0.6, 1e-6, 0.2, 1.0, gentle, 1e-5},
        {"poor fit, weighted discrepancy", 1.0, 1.0, 5e-5, 0.2, 100.0, steep, 5e-3},
        {"poor fit with good sysdev", 1.0, 1.0, 1e-6, 0.35, 1.0, gentle, std::nan("")},
        {"discrepancy at 1e-4", 1.0, 1.0, 1e-4, 0.2, 1.0, gentle, std::nan("")},
        {"no rule", 1.0, 1.0, 1.0, 1.0, 1.0, gentle, std::nan("")},
    };
    // The expected values rank the rules. A poor fit beats a steep drop, and a steep drop beats
    // the veto. A poor fit returns weight_discrp × est_discrp, here 100 × 5e-5 = 5e-3, with 1e-5
    // where the product is 1e-6. A discrp estimate of exactly 1e-4, or a sysdev estimate of 0.35,
    // is not a poor fit.
    for (const auto& c : cases) {
        CriteriaParameters v = scored({c.est_discrp, 1, 1, c.est_sysdev, 1, 1});
        v.current[oscill] = c.oscill;
        v.current[sysdev] = c.sysdev;
        v.weight[discrp] = c.weight_discrp;
        // Estimates of 1 for oscill and stabil at weight 3 add 6 and positv and valcen add 2, plus
        // 3 × est_sysdev and 6 for the end term; the divisor is weight_discrp + 17.
        const double mean = (c.weight_discrp * c.est_discrp + 8 + 3 * c.est_sysdev +
                             6 * (1 - c.end_slope / std::sqrt(c.end_slope * c.end_slope + 1))) /
                            (c.weight_discrp + 17);
        const double expected = std::isnan(c.expected) ? mean : c.expected;
        EXPECT_NEAR(end_slope_total(v, c.end_slope), expected, 1e-15) << c.name;
    }
}

}  // namespace
}  // namespace numerics
