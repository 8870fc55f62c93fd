#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "sphere_curve.hpp"
#include "tolmar/guinier.hpp"
#include "tolmar/guinier_search.hpp"

namespace {

using namespace tolmar;

const double default_smaxrg = 1.304999;

// Points 0.003·k (k = 1 …) of a Guinier curve I0·exp(−s²Rg²/3), each off the curve by +1 % or
// −1 % in turn (the first above it, so it stays the maximum), so that residuals change sign from
// point to point. Errors 1 %.
std::vector<GuinierPoint> zigzag_guinier(int count, double rg = 30.0, double i0 = 100.0) {
    std::vector<GuinierPoint> points;
    for (int k = 1; k <= count; ++k) {
        const double s = 0.003 * k;
        const double intensity = i0 * std::exp(-s * s * rg * rg / 3.0) * (k % 2 == 1 ? 1.01 : 0.99);
        points.push_back({s, intensity, 0.01 * intensity, k});
    }
    return points;
}

struct Estimation {
    int code;
    GuinierEstimatorState state;
};

Estimation estimate(const std::vector<GuinierPoint>& points, int m, double sminrg = 1.0, double smaxrg = default_smaxrg) {
    GuinierEstimator estimator;
    estimator.load_points(static_cast<std::int32_t>(points.size()), points.data());
    const int code = estimator.estimate(m, sminrg, smaxrg);
    return {code, estimator.state()};
}

TEST(TolmarEstimate, SphereCurvesGiveTheirRadiusOfGyration) {
    for (double radius : {20.0, 50.0}) {
        const Estimation run = estimate(tolmar_test::sphere_curve(radius, 1000.0), 10);
        ASSERT_EQ(run.code, 0) << radius;
        const double exact = std::sqrt(0.6) * radius;
        EXPECT_NEAR(run.state.rg_estimate, exact, 0.02 * exact) << radius;
        EXPECT_NEAR(run.state.i0_estimate, 1000.0, 30.0) << radius;
        EXPECT_GT(run.state.quality, 0.0);
        EXPECT_LE(run.state.quality, 1.0);
        EXPECT_FALSE(run.state.aggregated);
        EXPECT_GT(run.state.rg_error, 0.0);
        EXPECT_GE(run.state.rg_spread, 0.0);
        EXPECT_GT(run.state.candidate_count, 1u);
        // The chosen interval lies in the search range and never holds its last point.
        EXPECT_GE(run.state.first_point, run.state.range_first);
        EXPECT_LT(run.state.last_point, run.state.range_last);
        EXPECT_GE(run.state.last_point - run.state.first_point + 1, 10);
    }
}

TEST(TolmarEstimate, TooFewPoints) {
    const std::vector<GuinierPoint> points = zigzag_guinier(10);
    EXPECT_EQ(estimate(points, 10).code, guinier_too_few_points);  // m not below N
    EXPECT_EQ(estimate(points, 11).code, guinier_too_few_points);
    EXPECT_EQ(estimate(points, -1).code, guinier_too_few_points);  // a negative m counts as larger
    EXPECT_EQ(estimate({}, 2).code, guinier_too_few_points);
}

TEST(TolmarEstimate, AMaximumAtTheLastPointLeavesARangeOfOnePoint) {
    std::vector<GuinierPoint> rising;
    for (int k = 1; k <= 8; ++k) rising.push_back({0.01 * k, 10.0 * k, 1.0, k});
    const Estimation run = estimate(rising, 2);
    EXPECT_EQ(run.code, guinier_too_few_points);
    EXPECT_EQ(run.state.range_first, -1);
}

TEST(TolmarEstimate, ACurveWhoseSValuesDescendIsNamedAsSuch) {
    std::vector<GuinierPoint> points = tolmar_test::sphere_curve(20.0, 1000.0);
    std::reverse(points.begin(), points.end());
    EXPECT_EQ(estimate(points, 10).code, guinier_descending_s);
    // Too few points stay too few, whatever their order.
    EXPECT_EQ(estimate({points.end() - 5, points.end()}, 10).code, guinier_too_few_points);
    // Equal neighbours still descend; one step up does not.
    std::vector<GuinierPoint> steps = zigzag_guinier(30);
    std::reverse(steps.begin(), steps.end());
    steps[3].x = steps[4].x;
    EXPECT_EQ(estimate(steps, 10).code, guinier_descending_s);
    steps[3].x = steps[2].x * 1.001;
    EXPECT_EQ(estimate(steps, 10).code, guinier_too_few_points);
}

TEST(TolmarEstimate, ARangeOfMoreThanFortyMinimumIntervalsIsCut) {
    // A rejected first point, 600 points above a tenth of the maximum, then 50 below.
    std::vector<GuinierPoint> points = {{0.001, -1.0, 1.0, 0}};
    for (int k = 1; k <= 650; ++k) points.push_back({0.001 * (k + 1), k <= 600 ? 1000.0 - k : 50.0, 1.0, 0});
    const Estimation run = estimate(points, 10);
    EXPECT_EQ(run.state.range_first, 2);
    EXPECT_EQ(run.state.range_last, 401);  // the 400th point from the maximum
    EXPECT_EQ(run.state.fit_points.size(), 400u);
}

TEST(TolmarEstimate, AShortRangeIsExtendedToTheFallOfTheNextMaximum) {
    // Maximum 100; 5 (position 3) is the first at or below 10: 3 points, fewer than 4m = 12. The
    // largest from there on is 30 (position 5); the first at or below 3 after it is position 9.
    const double ys[] = {100, 50, 20, 5, 8, 30, 25, 20, 10, 2.9, 1};
    std::vector<GuinierPoint> points;
    for (int k = 0; k < 11; ++k) points.push_back({0.01 * (k + 1), ys[k], 1.0, 0});
    const Estimation run = estimate(points, 3);
    EXPECT_EQ(run.state.range_first, 1);
    EXPECT_EQ(run.state.range_last, 9);
    EXPECT_EQ(run.state.fit_points.size(), 9u);
}

TEST(TolmarEstimate, AShortRangeThatEndsWithTheDataStays) {
    const double ys[] = {100, 50, 20, 15, 12};
    std::vector<GuinierPoint> points;
    for (int k = 0; k < 5; ++k) points.push_back({0.01 * (k + 1), ys[k], 1.0, 0});
    const Estimation run = estimate(points, 2);
    EXPECT_EQ(run.state.range_first, 1);
    EXPECT_EQ(run.state.range_last, 5);
}

TEST(TolmarEstimate, TheRangeStartsAtTheFirstOfEqualMaxima) {
    std::vector<GuinierPoint> points = zigzag_guinier(40);
    points[0].y = 50.0;
    points[5].y = 200.0;
    points[7].y = 200.0;
    const Estimation run = estimate(points, 10);
    EXPECT_EQ(run.state.range_first, 6);
}

TEST(TolmarEstimate, FitPointsHoldSSquaredLnIAndWeights) {
    std::vector<GuinierPoint> points = zigzag_guinier(30);
    points[0] = {0.0, 100.0, 2.0, 0};  // s = 0 takes part as x = 0
    points[1].e = 0.0;
    points[2].e = -1.0;
    points[3].e = std::numeric_limits<double>::quiet_NaN();
    const Estimation run = estimate(points, 10);
    const std::vector<GuinierPoint>& fit = run.state.fit_points;
    ASSERT_GE(fit.size(), 5u);
    EXPECT_EQ(fit[0].x, 0.0);
    EXPECT_EQ(fit[0].y, std::log(100.0));
    EXPECT_EQ(fit[0].e, 2500.0);  // (100 / 2)²
    EXPECT_EQ(fit[1].e, 625.0);
    EXPECT_EQ(fit[2].e, 625.0);
    EXPECT_TRUE(std::isnan(fit[3].e));
    EXPECT_EQ(fit[4].x, points[4].x * points[4].x);
    EXPECT_EQ(fit[4].number, 5);
}

TEST(TolmarEstimate, UpwardCurvingLnIIsFlaggedAsAggregated) {
    std::vector<GuinierPoint> points;
    for (int k = 1; k <= 60; ++k) {
        const double s = 0.002 * k;
        const double intensity = std::exp(4.6 - 40.0 * s + 150.0 * s * s);
        points.push_back({s, intensity, 0.01 * intensity, k});
    }
    EXPECT_TRUE(estimate(points, 10).state.aggregated);
    EXPECT_FALSE(estimate(zigzag_guinier(60), 10).state.aggregated);
}

TEST(TolmarEstimate, ARangeOfExactlyMPointsHasNoInterval) {
    // A low first point and a high second one put the maximum second: 10 points from there.
    std::vector<GuinierPoint> points = zigzag_guinier(11);
    points[0].y = 1.0;
    points[1].y = 200.0;
    const Estimation run = estimate(points, 10);
    EXPECT_EQ(run.code, guinier_no_interval);
    EXPECT_EQ(run.state.fit_points.size(), 10u);
}

TEST(TolmarEstimate, ARangeOfMPlusOnePointsHasOneCandidateAndNoSpread) {
    const Estimation run = estimate(zigzag_guinier(11), 10);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.state.candidate_count, 1u);
    EXPECT_EQ(run.state.rg_spread, 0.0);
    EXPECT_EQ(run.state.first_point, 1);
    EXPECT_EQ(run.state.last_point, 10);
    EXPECT_EQ(run.state.range_last, 11);
    EXPECT_NEAR(run.state.rg_estimate, 30.0, 0.5);
    EXPECT_NEAR(run.state.i0_estimate, 100.0, 1.0);
    // Quality: 1 − 2·error/Rg, the interval starting at point 1 and nothing rejected.
    EXPECT_DOUBLE_EQ(run.state.quality, 1.0 - 2.0 * run.state.rg_error / run.state.rg_estimate);
}

TEST(TolmarEstimate, AFlatCurveHasNoCandidate) {
    // Every residual is zero, so only the slope test can turn the intervals down.
    std::vector<GuinierPoint> flat;
    for (int k = 1; k <= 30; ++k) flat.push_back({0.003 * k, 100.0, 1.0, k});
    EXPECT_EQ(estimate(flat, 10).code, guinier_no_interval);
}

TEST(TolmarEstimate, TheSminrgLimitIsStrict) {
    const std::vector<GuinierPoint> points = zigzag_guinier(11);
    const Estimation first = estimate(points, 10);
    ASSERT_EQ(first.code, 0);
    // The only interval is [0, 10): the limit equal to its s_first·Rg fails, the next double passes.
    const WeightedLine line = fit_weighted_line(first.state.fit_points, 0, 10);
    const double limit = std::sqrt(first.state.fit_points[0].x) * std::sqrt(-3.0 * line.slope());
    EXPECT_EQ(estimate(points, 10, limit).code, guinier_no_interval);
    EXPECT_EQ(estimate(points, 10, std::nextafter(limit, 1.0)).code, 0);
}

TEST(TolmarEstimate, TheSmaxrgLimitIsStrict) {
    const std::vector<GuinierPoint> points = zigzag_guinier(11);
    const Estimation first = estimate(points, 10);
    ASSERT_EQ(first.code, 0);
    const WeightedLine line = fit_weighted_line(first.state.fit_points, 0, 10);
    const double limit = std::sqrt(first.state.fit_points[9].x) * std::sqrt(-3.0 * line.slope());
    EXPECT_EQ(estimate(points, 10, 1.0, limit).code, guinier_no_interval);
    EXPECT_EQ(estimate(points, 10, 1.0, std::nextafter(limit, 2.0)).code, 0);
}

TEST(TolmarEstimate, RejectedPointsLowerTheQuality) {
    const std::vector<GuinierPoint> clean = tolmar_test::sphere_curve(30.0, 1000.0);
    std::vector<GuinierPoint> with_rejected = clean;
    for (int k = 0; k < 20; ++k) with_rejected.push_back({0.5, -1.0, 1.0, 0});
    const Estimation a = estimate(clean, 10);
    const Estimation b = estimate(with_rejected, 10);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    EXPECT_EQ(a.state.rg_estimate, b.state.rg_estimate);
    EXPECT_NEAR(a.state.quality - b.state.quality, 2.0 * 20.0 / 220.0, 1e-12);
}

TEST(TolmarEstimate, QualityIsNeverBelowZero) {
    // Every other point rejected: the rejected share alone takes 1.0 off.
    std::vector<GuinierPoint> points;
    for (const GuinierPoint& p : tolmar_test::sphere_curve(30.0, 1000.0)) {
        points.push_back(p);
        points.push_back({p.x, -p.y, p.e, 0});
    }
    const Estimation run = estimate(points, 10);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.state.quality, 0.0);
}

TEST(TolmarEstimate, ATwoPointIntervalWhoseErrorIsNotFiniteIsNoResult) {
    // Three points and m = 2: the only interval holds two points, whose error divides by zero.
    const std::vector<GuinierPoint> points = zigzag_guinier(3);
    const Estimation run = estimate(points, 2);
    EXPECT_EQ(run.code, guinier_no_interval);
    EXPECT_EQ(run.state.last_point - run.state.first_point + 1, 2);
    EXPECT_TRUE(std::isfinite(run.state.rg_estimate));
    EXPECT_FALSE(std::isfinite(run.state.rg_error));
    GuinierResult result;
    result.rg_estimate = -7.0;
    EXPECT_EQ(guinier_estimate_points(3, points.data(), 2, 1.0, default_smaxrg, result), guinier_no_interval);
    EXPECT_EQ(result.rg_estimate, -7.0);
}

// A curve made of copies of one point has no slope: no interval of it may give an Rg, neither
// one that comes from rounding the weighted means nor one whose errors are NaN.
struct RepeatedPoint {
    std::string name;
    GuinierPoint point;
    int copies;
};

void PrintTo(const RepeatedPoint& c, std::ostream* out) { *out << c.name; }

class TolmarRepeatedPoint : public ::testing::TestWithParam<RepeatedPoint> {};

TEST_P(TolmarRepeatedPoint, GivesNoRadiusOfGyration) {
    const RepeatedPoint& c = GetParam();
    const std::vector<GuinierPoint> points(static_cast<std::size_t>(c.copies), c.point);
    for (const int m : {2, 10}) {
        GuinierResult result;
        const int code = guinier_estimate_points(c.copies, points.data(), m, 1.0, default_smaxrg, result);
        EXPECT_EQ(code, guinier_no_interval) << "m = " << m << ", Rg " << result.rg_estimate << " +/- "
                                             << result.rg_error << ", quality " << result.quality;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, TolmarRepeatedPoint,
    ::testing::Values(RepeatedPoint{"NanErrors76", {8.53367e-02, 1.38820e+00, 2.56333e-02, 0}, 76},
                      RepeatedPoint{"NanErrors77", {8.53367e-02, 1.38820e+00, 2.56333e-02, 0}, 77},
                      RepeatedPoint{"NanErrorsOtherPoint", {9.39296e-02, 7.59452e-01, 1.37772e-02, 0}, 77},
                      RepeatedPoint{"NanErrorsThirdPoint", {9.73668e-02, 2.08657e+00, 2.63951e-02, 0}, 77},
                      RepeatedPoint{"RoundedSlope", {9.22111e-02, 3.11897e-01, 8.24861e-03, 0}, 77},
                      RepeatedPoint{"RoundedSlopeOtherPoint", {9.56482e-02, 1.43371e+00, 3.21232e-02, 0}, 77},
                      RepeatedPoint{"ZeroErrorRoundedSlope", {0.09798513735410116, 4.108169594436914, 0.0, 0}, 77},
                      RepeatedPoint{"ZeroErrorAggregated", {0.07306588831865067, 51.72332083919314, 0.0, 0}, 80},
                      RepeatedPoint{"ZeroError120", {0.19278946700458202, 20.9, 0.0, 0}, 120},
                      RepeatedPoint{"NanErrors400", {8.53367e-02, 1.38820e+00, 2.56333e-02, 0}, 400}),
    [](const auto& info) { return info.param.name; });

TEST(TolmarEstimate, AnInfiniteMaximumWithNoMinimumIntervalGivesTooFewPoints) {
    // The level of a tenth of an infinite maximum equals it, so the range would be empty.
    std::vector<GuinierPoint> points = zigzag_guinier(5);
    points[0].y = std::numeric_limits<double>::infinity();
    GuinierResult result;
    EXPECT_EQ(guinier_estimate_points(5, points.data(), 0, 1.0, default_smaxrg, result), guinier_too_few_points);
}

TEST(TolmarEstimatePoints, FillsTheResultOnSuccessOnly) {
    const std::vector<GuinierPoint> points = zigzag_guinier(11);
    GuinierResult result;
    result.rg_estimate = -7.0;
    EXPECT_EQ(guinier_estimate_points(5, points.data(), 10, 1.0, default_smaxrg, result), guinier_too_few_points);
    EXPECT_EQ(result.rg_estimate, -7.0);

    ASSERT_EQ(guinier_estimate_points(11, points.data(), 10, 1.0, default_smaxrg, result), 0);
    const Estimation run = estimate(points, 10);
    EXPECT_EQ(result.candidate_count, run.state.candidate_count);
    EXPECT_EQ(result.first_point, run.state.first_point);
    EXPECT_EQ(result.last_point, run.state.last_point);
    EXPECT_EQ(result.range_first, run.state.range_first);
    EXPECT_EQ(result.range_last, run.state.range_last);
    EXPECT_EQ(result.aggregated, run.state.aggregated);
    EXPECT_EQ(result.rg_estimate, run.state.rg_estimate);
    EXPECT_EQ(result.rg_error, run.state.rg_error);
    EXPECT_EQ(result.rg_spread, run.state.rg_spread);
    EXPECT_EQ(result.i0_estimate, run.state.i0_estimate);
    EXPECT_EQ(result.i0_error, run.state.i0_error);
    EXPECT_EQ(result.quality, run.state.quality);
}

}  // namespace
