#include "vard5/bracket_search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vard5 {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// The alphas of a scan from 1 down by factors of 0.2: entries that the scan did not reach
// (after `reached`) take part with alpha 0 and total 0, as the scan leaves them.
struct scan_case {
    std::string name;
    std::vector<double> totals;  // of the reached entries
    double best;
    double best_total;
    double lower;
    double upper;
};

void PrintTo(const scan_case& c, std::ostream* out) { *out << c.name; }

double alpha_of(int k) { return std::pow(0.2, k); }

class BracketBest : public ::testing::TestWithParam<scan_case> {};

TEST_P(BracketBest, PicksTheFirstLargestTotalAndTheBestScoringNeighbours) {
    const scan_case& c = GetParam();
    std::vector<double> alphas(31, 0.0);
    std::vector<double> totals(31, 0.0);
    for (std::size_t k = 0; k < c.totals.size(); ++k) {
        alphas[k] = alpha_of(static_cast<int>(k));
        totals[k] = c.totals[k];
    }
    const search_bracket b = bracket_best(alphas, totals);
    EXPECT_DOUBLE_EQ(b.best, c.best);
    if (std::isnan(c.best_total)) {
        EXPECT_TRUE(std::isnan(b.best_total));
    } else {
        EXPECT_DOUBLE_EQ(b.best_total, c.best_total);
    }
    EXPECT_DOUBLE_EQ(b.lower, c.lower);
    EXPECT_DOUBLE_EQ(b.upper, c.upper);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BracketBest,
    ::testing::Values(
        // The start is vetoed at once: lower is an unreached entry's 0.
        scan_case{"VetoedStart", {0.0}, 1.0, 0.0, 0.0, 1.01},
        // The scan stops at entry 3 (total 0) and the best is entry 2.
        scan_case{"StopBelowTheBest", {0.2, 0.5, 0.7, 0.0}, alpha_of(2), 0.7, alpha_of(3), alpha_of(1)},
        // The neighbours are the best-scoring alphas on each side, not the nearest ones.
        scan_case{"BestScoringNeighbours", {0.6, 0.3, 0.8, 0.2, 0.5, 0.0}, alpha_of(2), 0.8,
                  alpha_of(4), alpha_of(0)},
        // Equal totals: the larger alpha (the earlier entry) wins.
        scan_case{"TiesGoToTheLargerAlpha", {0.4, 0.9, 0.9, 0.1, 0.0}, alpha_of(1), 0.9, alpha_of(2),
                  alpha_of(0)},
        scan_case{"NotANumberNeverWins", {nan, 0.3, nan, 0.0}, alpha_of(1), 0.3, alpha_of(3), alpha_of(0)},
        // Every candidate above the best is not a number: the first candidate is taken.
        scan_case{"OnlyNotANumberAbove", {nan, nan, 0.3, 0.0}, alpha_of(2), 0.3, alpha_of(3), alpha_of(0)}),
    [](const ::testing::TestParamInfo<scan_case>& info) { return info.param.name; });

TEST(BracketBest, TotalsRisingOverTheWholeScanTakeTheSmallestAlpha) {
    std::vector<double> alphas(31);
    std::vector<double> totals(31);
    for (int k = 0; k < 31; ++k) {
        alphas[static_cast<std::size_t>(k)] = alpha_of(k);
        totals[static_cast<std::size_t>(k)] = 0.01 * k + (k == 5 ? 0.2 : 0.0);
    }
    const search_bracket b = bracket_best(alphas, totals);
    EXPECT_DOUBLE_EQ(b.best, alpha_of(30));
    EXPECT_DOUBLE_EQ(b.lower, 0.99 * alpha_of(30));
    EXPECT_DOUBLE_EQ(b.upper, alpha_of(29));
}

TEST(BracketBest, AllTotalsNotANumberTakeTheFirstEntry) {
    const std::vector<double> alphas{1.0, 0.2, 0.04};
    const std::vector<double> totals{nan, nan, nan};
    const search_bracket b = bracket_best(alphas, totals);
    EXPECT_EQ(b.best, 1.0);
    EXPECT_EQ(b.lower, 0.2);
    EXPECT_EQ(b.upper, 1.01);
}

TEST(GoldenSection, FindsTheMaximumOfASmoothPeakWithinTheTolerance) {
    int trials = 0;
    const auto peak = [&](double x) {
        ++trials;
        const double l = std::log(x / 2.7);
        return 1.0 - l * l;
    };
    const double found = golden_section({0.04, 1.0, peak(1.0), 5.0}, 0.002, 200, peak);
    EXPECT_NEAR(found, 2.7, 0.01);
    EXPECT_LT(trials, 40);
}

TEST(GoldenSection, EqualHalvesTryBelowTheMiddleAndTiesKeepTheMiddle) {
    std::vector<double> tried;
    const double found = golden_section({1.0, 2.0, 0.5, 3.0}, 0.002, 200, [&](double x) {
        tried.push_back(x);
        return 0.5;
    });
    ASSERT_FALSE(tried.empty());
    EXPECT_DOUBLE_EQ(tried[0], 2.0 - 0.3819660112501051);
    // The middle is never displaced, so the bracket closes on 2.
    EXPECT_NEAR(found, 2.0, 0.01);
}

TEST(GoldenSection, TotalsThatAreNotNumbersNeverDisplaceTheMiddle) {
    const double found =
        golden_section({1.0, 2.0, 0.5, 3.5}, 0.002, 200, [](double) { return nan; });
    EXPECT_NEAR(found, 2.0, 0.01);
}

TEST(GoldenSection, TheStopTestComesBeforeTheTrial) {
    int trials = 0;
    const double found = golden_section({1.0, 1.0005, 0.5, 1.001}, 0.002, 200, [&](double) {
        ++trials;
        return 1.0;
    });
    EXPECT_EQ(trials, 0);
    EXPECT_EQ(found, (1.0 + 1.001) / 2);
}

// A bracket from 0 whose totals keep rising towards 0 would shrink until it underflowed;
// the step limit ends it.
TEST(GoldenSection, TheStepLimitEndsABracketThatShrinksTowardsZero) {
    int trials = 0;
    const double found = golden_section({0.0, 1.0, 0.5, 1.01}, 0.002, 200, [&](double x) {
        ++trials;
        return 1.0 / x;
    });
    EXPECT_EQ(trials, 200);
    EXPECT_GT(found, 0.0);
    EXPECT_LT(found, 1e-30);
}

}  // namespace
}  // namespace vard5
