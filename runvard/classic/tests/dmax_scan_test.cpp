#include "runvard/dmax_scan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using runvard::scan_dmax;
using runvard::TrialResult;

// An engine whose total peaks at a given Dmax; real-space Rg follows Dmax.
runvard::TrialRun peaked_engine(double peak, double height, std::vector<double>* seen = nullptr) {
    return [=](double dmax) -> std::optional<TrialResult> {
        if (seen) seen->push_back(dmax);
        return TrialResult{height * std::exp(-std::pow((dmax - peak) / 5.0, 2)), dmax / 2.6};
    };
}

TEST(DmaxScan, TrialValuesTileDmaxOverRgWithoutGapOrOverlap) {
    std::vector<double> seen;
    // A total that never passes 0.11 lets the scan run until the Shannon stop.
    scan_dmax(10.0, 0.1, peaked_engine(0.0, 0.0, &seen));
    ASSERT_GE(seen.size(), 42u);
    EXPECT_DOUBLE_EQ(seen[0], 20.0);
    EXPECT_DOUBLE_EQ(seen[20], 35.0);
    EXPECT_DOUBLE_EQ(seen[21], 35.75);
    EXPECT_DOUBLE_EQ(seen[41], 50.75);
}

TEST(DmaxScan, FindsThePeakInsideTheFirstBlock) {
    const auto result = scan_dmax(10.0, 0.05, peaked_engine(27.5, 0.8));
    EXPECT_TRUE(result.accepted);
    EXPECT_DOUBLE_EQ(result.dmax, 27.5);
    EXPECT_DOUBLE_EQ(result.total, 0.8);
    EXPECT_EQ(result.runs, 21);
}

TEST(DmaxScan, BestAtTheBlockEndWithLowRgGoesOnToTheNextBlock) {
    // Rising totals with a real-space Rg below 0.95 Rg at the block's last value.
    const auto result = scan_dmax(10.0, 0.05, [](double dmax) -> std::optional<TrialResult> {
        return TrialResult{dmax < 45.0 ? dmax / 100.0 : 0.2, 1.0};
    });
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.runs, 42);
    EXPECT_NEAR(result.dmax, 44.75, 1e-12);
}

TEST(DmaxScan, EqualTotalsKeepTheFirst) {
    const auto result = scan_dmax(10.0, 0.05, [](double) -> std::optional<TrialResult> { return TrialResult{0.5, 9.0}; });
    EXPECT_TRUE(result.accepted);
    EXPECT_DOUBLE_EQ(result.dmax, 20.0);
}

TEST(DmaxScan, ShannonStopWithoutAGoodTotalIsNotAccepted) {
    const auto result = scan_dmax(10.0, 0.1, peaked_engine(0.0, 0.0));
    EXPECT_FALSE(result.accepted);
    // s1 * Dmax passes 6.28 in the second block (last Dmax 50.75 * 0.1 = 5.075 after the
    // first 35 * 0.1 = 3.5; the third block ends at 66.5).
    EXPECT_EQ(result.runs, 63);
}

TEST(DmaxScan, ShannonStopAcceptsAGoodTotalFoundAtTheBlockEnd) {
    // Totals rise with Dmax, Rg never agrees: only the Shannon stop can end the scan.
    const auto result = scan_dmax(10.0, 0.1, [](double dmax) -> std::optional<TrialResult> {
        return TrialResult{dmax / 400.0, 0.0};
    });
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.runs, 63);
    EXPECT_DOUBLE_EQ(result.dmax, 66.5);
}

TEST(DmaxScan, ATinyFirstSEndsAfterTheBlockBound) {
    const auto result = scan_dmax(10.0, 1e-300, peaked_engine(0.0, 0.0));
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.runs, 21 * runvard::max_scan_blocks);
}

TEST(DmaxScan, ARunThatNoLaterOneCanBetterStopsTheScanAtOnce) {
    int calls = 0;
    const auto result = scan_dmax(10.0, 0.05, [&](double) -> std::optional<TrialResult> {
        ++calls;
        return std::nullopt;
    });
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(calls, 1);
}

}  // namespace
