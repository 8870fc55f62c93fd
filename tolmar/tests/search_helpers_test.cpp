#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "test_support/case_text.hpp"
#include "tolmar/guinier_search.hpp"

namespace {

using namespace tolmar;

const double nan = std::numeric_limits<double>::quiet_NaN();

std::vector<GuinierPoint> intensities(const std::vector<double>& ys) {
    std::vector<GuinierPoint> points;
    for (std::size_t k = 0; k < ys.size(); ++k) points.push_back({0.01 * static_cast<double>(k + 1), ys[k], 1.0, static_cast<std::int32_t>(k + 1)});
    return points;
}

struct CrossingCase {
    std::vector<double> ys;
    std::size_t begin;
    double level;
    std::size_t expected;
};

void PrintTo(const CrossingCase& c, std::ostream* out) {
    *out << "ys " << test_support::exact(c.ys) << " from " << c.begin << ", level " << test_support::exact(c.level);
}

std::string crossing_name(const ::testing::TestParamInfo<CrossingCase>& info) {
    const CrossingCase& c = info.param;
    std::string name = "ys";
    for (const double y : c.ys) name += "_" + test_support::as_name(y);
    return name + "_from_" + std::to_string(c.begin) + "_level_" + test_support::as_name(c.level);
}

class TolmarLevelCrossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(TolmarLevelCrossing, FindsTheFirstPointNoLongerOnTheStartsSide) {
    const CrossingCase& c = GetParam();
    const std::vector<GuinierPoint> points = intensities(c.ys);
    EXPECT_EQ(find_level_crossing(points, c.begin, points.size(), c.level), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TolmarLevelCrossing,
    ::testing::Values(CrossingCase{{10, 8, 5, 2, 1}, 0, 4.0, 3},     // falling: first at or below
                      CrossingCase{{10, 8, 4, 2, 1}, 0, 4.0, 2},     // equal to the level stops
                      CrossingCase{{10, 8, 6, 5, 5}, 0, 4.0, 5},     // never crosses: the end
                      CrossingCase{{1, 2, 3, 9, 4}, 0, 3.0, 2},      // rising: first at or above
                      CrossingCase{{1, 2, 2.5}, 0, 3.0, 3},          // rising, never reaches: the end
                      CrossingCase{{4, 9, 1}, 0, 4.0, 0},            // start on the level: itself
                      CrossingCase{{nan, 9, 1}, 0, 4.0, 0},          // NaN start: itself
                      CrossingCase{{10, 8, nan, 1}, 0, 4.0, 2},      // a NaN is not above the level
                      CrossingCase{{10, 8, 5, 2}, 1, 6.0, 2},        // from a later start
                      CrossingCase{{10, 8}, 2, 6.0, 2}),             // begin is end
    crossing_name);

TEST(TolmarDet3, ExpandsByRows) {
    EXPECT_EQ(det3({1, 0, 0, 0, 1, 0, 0, 0, 1}), 1.0);
    EXPECT_EQ(det3({2, 0, 0, 0, 3, 0, 0, 0, 4}), 24.0);
    EXPECT_EQ(det3({1, 2, 3, 4, 5, 6, 7, 8, 10}), -3.0);
    EXPECT_EQ(det3({0, 1, 0, 1, 0, 0, 0, 0, 1}), -1.0);  // a row swap
    EXPECT_EQ(det3({1, 2, 3, 2, 4, 6, 1, 1, 1}), 0.0);   // dependent rows
}

TEST(TolmarCurvesUpwards, AFallingGuinierCurveIsNotAggregated) {
    std::vector<GuinierPoint> points;
    for (int k = 1; k <= 50; ++k) {
        const double s = 0.002 * k;
        points.push_back({s, 100.0 * std::exp(-s * s * 900.0 / 3.0), 1.0, k});
    }
    EXPECT_FALSE(curves_upwards(points, 0));
}

TEST(TolmarCurvesUpwards, LnIThatCurvesUpInSMeansAggregation) {
    // ln I = 4.6 − 40 s + 150 s²: falling but bending upwards.
    std::vector<GuinierPoint> points;
    for (int k = 1; k <= 50; ++k) {
        const double s = 0.002 * k;
        points.push_back({s, std::exp(4.6 - 40.0 * s + 150.0 * s * s), 1.0, k});
    }
    EXPECT_TRUE(curves_upwards(points, 0));
}

TEST(TolmarCurvesUpwards, PointsAtZeroSAreLeftOutOfTheParabola) {
    // Taken in, the two points at s = 0 (mean ln I 4.0) would make the parabola bend down; left
    // out, the three upward-bending points remain.
    std::vector<GuinierPoint> points = {{0.0, 100.0, 1, 1}, {0.0, 30.0, 1, 2}, {0.01, 90.0, 1, 3},
                                        {0.02, 85.0, 1, 4}, {0.03, 84.0, 1, 5}, {0.04, 1.0, 1, 6}};
    EXPECT_TRUE(curves_upwards(points, 0));
}

TEST(TolmarCurvesUpwards, ASingularFitIsNotAggregation) {
    // Only the maximum lies above a quarter of it: one point, a singular system, a NaN.
    std::vector<GuinierPoint> points = {{0.01, 100.0, 1, 1}, {0.02, 10.0, 1, 2}, {0.03, 5.0, 1, 3}};
    EXPECT_FALSE(curves_upwards(points, 0));
}

// Fit points on the line y = 2 − x plus the given residuals, weights 1.
std::vector<GuinierPoint> fit_points_with_residuals(const std::vector<double>& residuals) {
    std::vector<GuinierPoint> fit;
    for (std::size_t k = 0; k < residuals.size(); ++k) {
        const double x = 0.1 * static_cast<double>(k);
        fit.push_back({x, 2.0 - x + residuals[k], 1.0, static_cast<std::int32_t>(k + 1)});
    }
    return fit;
}

struct EndsCase {
    std::string name;
    std::vector<double> residuals;
    std::size_t begin, end;
    int k;
    bool expected;
};

void PrintTo(const EndsCase& c, std::ostream* out) { *out << c.name; }

class TolmarEndsChangeSign : public ::testing::TestWithParam<EndsCase> {};

TEST_P(TolmarEndsChangeSign, LooksAtTheStartPairsAndTheEndPairs) {
    const EndsCase& c = GetParam();
    EXPECT_EQ(ends_change_sign(fit_points_with_residuals(c.residuals), c.begin, c.end, -1.0, 2.0, c.k), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TolmarEndsChangeSign,
    ::testing::Values(
        EndsCase{"NoChangeAnywhere", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 9, 4, false},
        EndsCase{"ChangeInTheFirstPair", {1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 9, 4, true},
        EndsCase{"ChangeInTheThirdStartPair", {1, 1, 1, -1, -1, -1, -1, -1, -1, -1}, 0, 9, 4, true},
        EndsCase{"ChangeBeyondTheStartPairs", {1, 1, 1, 1, -1, -1, -1, -1, -1, -1}, 0, 9, 4, false},
        // The first end pair is the last point with the one just after the interval.
        EndsCase{"ChangeAfterTheInterval", {1, 1, 1, 1, 1, 1, 1, 1, 1, -1}, 0, 9, 4, true},
        EndsCase{"ChangeInTheThirdEndPair", {1, 1, 1, 1, 1, 1, 1, -1, -1, -1}, 0, 9, 4, true},
        EndsCase{"ChangeBeforeTheEndPairs", {1, 1, 1, 1, 1, 1, -1, -1, -1, -1}, 0, 9, 4, false},
        EndsCase{"AZeroResidualCounts", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 9, 4, true},
        EndsCase{"ANaNProductDoesNotCount", {1, nan, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 9, 4, false},
        EndsCase{"KBelowTwoIsNeverTrue", {1, -1, 1, -1, 1, -1, 1, -1, 1, -1}, 0, 9, 1, false},
        EndsCase{"KOfTwoLooksAtOnePairEach", {1, 1, -1, 1, 1, 1, 1, 1, 1, 1}, 0, 9, 2, false},
        EndsCase{"ALaterInterval", {1, 1, 1, -1, 1, 1, 1, 1, 1, 1}, 3, 8, 2, true}),
    [](const auto& info) { return info.param.name; });

TEST(TolmarAddCandidateIfRandom, AppendsWhenMoreThanAFifthOfThePairsChangeSign) {
    std::vector<GuinierCandidate> list;
    // Five points, four pairs; one change (25 %) is above 23 %.
    add_candidate_if_random(fit_points_with_residuals({0.1, 0.1, 0.1, -0.1, -0.1, 5.0}), 0, 5, -1.0, 2.0, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].count, 5);
    EXPECT_NEAR(list[0].mean_sq_residual, 0.01, 1e-15);
    EXPECT_EQ(list[0].slope, -1.0);
    EXPECT_EQ(list[0].intercept, 2.0);
    EXPECT_EQ(list[0].begin, 0u);
    EXPECT_EQ(list[0].end, 5u);
    EXPECT_EQ(list[0].score, 0.0);
}

TEST(TolmarAddCandidateIfRandom, LeavesOutResidualsThatChangeSignTooRarely) {
    std::vector<GuinierCandidate> list;
    // Six points, five pairs; one change is 20 %.
    add_candidate_if_random(fit_points_with_residuals({0.1, 0.1, 0.1, -0.1, -0.1, -0.1}), 0, 6, -1.0, 2.0, list);
    // Two points, one pair, no change.
    add_candidate_if_random(fit_points_with_residuals({0.1, 0.1}), 0, 2, -1.0, 2.0, list);
    // One point has no pairs at all.
    add_candidate_if_random(fit_points_with_residuals({0.1}), 0, 1, -1.0, 2.0, list);
    EXPECT_TRUE(list.empty());
}

TEST(TolmarAddCandidateIfRandom, AppendsInTheOrderOfVisits) {
    std::vector<GuinierCandidate> list;
    const std::vector<GuinierPoint> fit = fit_points_with_residuals({0.1, -0.1, 0.1, -0.1, 0.1, -0.1});
    add_candidate_if_random(fit, 0, 4, -1.0, 2.0, list);
    add_candidate_if_random(fit, 2, 6, -1.0, 2.0, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].begin, 0u);
    EXPECT_EQ(list[1].begin, 2u);
}

GuinierCandidate candidate(std::int32_t count, double residual, double score = 0.0) {
    return {count, residual, -1.0, 0.0, 0, static_cast<std::size_t>(count), score};
}

TEST(TolmarOrderings, LongerFirstThenSmallerResidual) {
    EXPECT_TRUE(by_length_then_residual(candidate(12, 5.0), candidate(11, 1.0)));
    EXPECT_FALSE(by_length_then_residual(candidate(11, 1.0), candidate(12, 5.0)));
    EXPECT_TRUE(by_length_then_residual(candidate(12, 1.0), candidate(12, 2.0)));
    EXPECT_FALSE(by_length_then_residual(candidate(12, 2.0), candidate(12, 2.0)));
    EXPECT_TRUE(by_residual(candidate(5, 1.0), candidate(50, 2.0)));
    EXPECT_FALSE(by_residual(candidate(5, 2.0), candidate(50, 2.0)));
    EXPECT_TRUE(by_score(candidate(5, 9.0, 0.1), candidate(50, 1.0, 0.2)));
    EXPECT_FALSE(by_score(candidate(5, 9.0, 0.2), candidate(50, 1.0, 0.2)));
}

TEST(TolmarRankCandidates, ScoresByPositionsInBothOrderings) {
    // Lengths 14, 13, 12 and residuals 3, 1, 2: positions (0, 2), (1, 0), (2, 1) give the scores
    // 1.2/3, 1/3 and 2.6/3.
    std::vector<GuinierCandidate> list = {candidate(12, 2.0), candidate(14, 3.0), candidate(13, 1.0)};
    rank_candidates(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].count, 13);
    EXPECT_DOUBLE_EQ(list[0].score, 1.0 / 3.0);
    EXPECT_EQ(list[1].count, 14);
    EXPECT_DOUBLE_EQ(list[1].score, 1.2 / 3.0);
    EXPECT_EQ(list[2].count, 12);
    EXPECT_DOUBLE_EQ(list[2].score, 2.6 / 3.0);
}

TEST(TolmarRankCandidates, EqualScoresFromDifferentPositionsAreBitIdentical) {
    // Lengths 20 to 15 give the positions 0 to 5 of the first ordering; the residuals give the
    // positions 5, 1, 2, 0, 3, 4 of the second. Positions (0, 5) and (3, 0) both score 3/6.
    std::vector<GuinierCandidate> list;
    const double residuals[6] = {6.0, 2.0, 3.0, 1.0, 4.0, 5.0};
    for (int k = 0; k < 6; ++k) list.push_back(candidate(20 - k, residuals[k]));
    rank_candidates(list);
    std::vector<std::int32_t> counts;
    for (const GuinierCandidate& c : list) counts.push_back(c.count);
    EXPECT_EQ(list[1].score, 3.0 / 6.0);
    EXPECT_EQ(list[2].score, 3.0 / 6.0);
    // Six candidates are ordered by the insertion sort alone, which keeps the tie in the order of
    // the by_residual sort: length 17 (second position 0) before length 20 (second position 5).
    EXPECT_EQ(counts, (std::vector<std::int32_t>{19, 17, 20, 18, 16, 15}));
}

}  // namespace
