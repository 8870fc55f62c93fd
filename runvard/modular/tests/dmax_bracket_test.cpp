#include "runvard/modular/dmax_bracket.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace runvard::modular {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::vector<double> scan_of(double rg) {
    std::vector<double> dmax;
    for (int i = 0; i < scan_points; ++i) dmax.push_back(scan_dmax_at(i, rg));
    return dmax;
}

TEST(DmaxScan, RunsFromRgToFiveRgInSteps) {
    const std::vector<double> dmax = scan_of(10.0);
    ASSERT_EQ(dmax.size(), 33u);
    EXPECT_EQ(dmax[0], 10.0);
    EXPECT_EQ(dmax[1], 11.25);
    EXPECT_EQ(dmax[2], 12.5);
    EXPECT_EQ(dmax[32], 50.0);
}

TEST(DmaxScan, BracketIsTheBestTrialBetweenTheBestBelowAndAbove) {
    const std::vector<double> dmax = scan_of(8.0);
    struct bracket_case {
        const char* name;
        std::vector<double> totals;  // by index; unlisted indices score 0
        double a, b, fb, c;
    };
    auto totals_with = [](std::initializer_list<std::pair<int, double>> set) {
        std::vector<double> totals(scan_points, 0.0);
        for (const auto& [i, total] : set) totals[static_cast<std::size_t>(i)] = total;
        return totals;
    };
    const bracket_case cases[] = {
        // The brackets are the best-scoring trials on each side, not the neighbours of b.
        {"best inside", totals_with({{10, 0.9}, {3, 0.5}, {9, 0.4}, {20, 0.6}, {11, 0.2}}),
         scan_dmax_at(3, 8.0), scan_dmax_at(10, 8.0), 0.9, scan_dmax_at(20, 8.0)},
        {"best first", totals_with({{0, 0.9}, {5, 0.3}}), 0.99 * 8.0, 8.0, 0.9, scan_dmax_at(5, 8.0)},
        {"best last", totals_with({{32, 0.9}, {4, 0.3}}), scan_dmax_at(4, 8.0), 40.0, 0.9, 1.01 * 40.0},
        // Equal totals go to the smallest Dmax, for b as for a and c.
        {"ties", totals_with({{6, 0.8}, {12, 0.8}, {2, 0.4}, {4, 0.4}}), scan_dmax_at(2, 8.0),
         scan_dmax_at(6, 8.0), 0.8, scan_dmax_at(12, 8.0)},
        // Totals that are not numbers never win.
        {"not numbers", totals_with({{1, nan}, {7, 0.7}, {9, nan}, {8, 0.1}}), 8.0, scan_dmax_at(7, 8.0), 0.7,
         scan_dmax_at(8, 8.0)},
        // Every trial failed: all 0, so the first.
        {"all zero", totals_with({}), 0.99 * 8.0, 8.0, 0.0, scan_dmax_at(1, 8.0)},
    };
    for (const bracket_case& c : cases) {
        const vard5::search_bracket bracket = vard5::bracket_best(dmax, c.totals);
        EXPECT_DOUBLE_EQ(bracket.lower, c.a) << c.name;
        EXPECT_DOUBLE_EQ(bracket.best, c.b) << c.name;
        EXPECT_DOUBLE_EQ(bracket.best_total, c.fb) << c.name;
        EXPECT_DOUBLE_EQ(bracket.upper, c.c) << c.name;
    }
}

TEST(DmaxScan, NoTotalANumberChoosesTheFirstTrial) {
    const std::vector<double> dmax = scan_of(2.0);
    const std::vector<double> totals(scan_points, nan);
    const vard5::search_bracket bracket = vard5::bracket_best(dmax, totals);
    EXPECT_EQ(bracket.best, 2.0);
    EXPECT_EQ(bracket.lower, 0.99 * 2.0);
    // No candidate above is a number either: the first one bounds the bracket.
    EXPECT_EQ(bracket.upper, scan_dmax_at(1, 2.0));
    EXPECT_TRUE(std::isnan(bracket.best_total));
}

TEST(DmaxRefinement, FindsThePeakOfASmoothTotalToTheTolerance) {
    for (const double peak : {12.3, 47.0, 88.8, 150.0}) {
        int probes = 0;
        const auto total = [&](double x) {
            ++probes;
            return std::exp(-std::pow((x - peak) / (0.3 * peak), 2));
        };
        const vard5::search_bracket bracket{0.6 * peak, 0.9 * peak, total(0.9 * peak), 1.8 * peak};
        probes = 0;
        const double dmax = refine_bracket(bracket, total);
        EXPECT_NEAR(dmax, peak, 0.02 * peak) << peak;
        // A multiple of 0.01.
        EXPECT_NEAR(dmax * 100.0, std::round(dmax * 100.0), 1e-6) << peak;
        EXPECT_LT(probes, 30) << peak;
    }
}

TEST(DmaxRefinement, GivesTheMidpointOfTheLastBracketNotItsBestProbe) {
    // A bracket already within the tolerance: no probe, the midpoint rounded.
    int probes = 0;
    const auto count = [&](double) { return ++probes, 0.0; };
    EXPECT_EQ(refine_bracket({99.9, 100.0, 1.0, 100.4}, count), 100.15);
    EXPECT_EQ(probes, 0);
    // Halves round away from zero.
    EXPECT_EQ(round_to_hundredths(1.005 + 1e-12), 1.01);
    EXPECT_EQ(round_to_hundredths(0.004), 0.0);
}

TEST(DmaxRefinement, EqualAndNotNumberTotalsKeepTheMiddleAndStillEnd) {
    for (const double probe_total : {0.5, nan}) {
        int probes = 0;
        const double dmax = refine_bracket({10.0, 20.0, 0.5, 50.0}, [&](double) { return ++probes, probe_total; });
        // b stays, so the bracket closes around 20.
        EXPECT_NEAR(dmax, 20.0, 0.2) << probe_total;
        EXPECT_LT(probes, refinement_step_limit) << probe_total;
    }
}

TEST(DmaxRefinement, ABracketThatNeverClosesStopsAtTheStepLimit) {
    // Around a best middle at 0 the relative tolerance shrinks with the bracket, which then
    // closes only when its ends underflow; the loop ends at its limit instead.
    int probes = 0;
    const double dmax = refine_bracket({-1.0, 0.0, 1.0, 1.0}, [&](double) { return ++probes, 0.0; });
    EXPECT_EQ(probes, refinement_step_limit);
    EXPECT_EQ(dmax, 0.0);
}

}  // namespace
}  // namespace runvard::modular
