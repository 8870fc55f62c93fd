#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "program_support.hpp"
#include "sphere_curve.hpp"
#include "tolmar/guinier.hpp"

namespace {

using namespace tolmar;
using tolmar_test::TempFolder;
using tolmar_test::write_file;

const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(TolmarLoadPoints, AcceptsSAtZeroAndRejectsNegativeSNonPositiveIAndNaN) {
    const std::vector<GuinierPoint> input = {{0.0, 5.0, 0.1, 99},  {-0.01, 5.0, 0.1, 0}, {0.02, 0.0, 0.1, 0},
                                             {0.03, -1.0, 0.1, 0}, {nan, 5.0, 0.1, 0},   {0.05, nan, 0.1, 0},
                                             {0.06, 4.0, -2.0, 0}, {0.07, 3.0, nan, 0}};
    GuinierEstimator estimator;
    // The return is 0 even though most points are dropped; the rejection shows only in the counts.
    EXPECT_EQ(estimator.load_points(static_cast<std::int32_t>(input.size()), input.data()), 0);
    const GuinierEstimatorState& state = estimator.state();
    EXPECT_EQ(state.total_points, 8);
    EXPECT_EQ(state.rejected_points, 5);
    ASSERT_EQ(state.points.size(), 3u);
    // Numbers count every offered point; the given `number` is ignored.
    EXPECT_EQ(state.points[0].number, 1);
    EXPECT_EQ(state.points[1].number, 7);
    EXPECT_EQ(state.points[2].number, 8);
    // Standard deviations are stored as given, NaN and negative ones too.
    EXPECT_EQ(state.points[1].e, -2.0);
    EXPECT_TRUE(std::isnan(state.points[2].e));
}

TEST(TolmarLoadPoints, ACountOfZeroOrLessLoadsNothing) {
    const GuinierPoint point{0.01, 1.0, 0.1, 1};
    // A negative count acts like zero: no point is stored, none is counted as rejected, and the
    // call still returns 0.
    for (std::int32_t count : {0, -3}) {
        GuinierEstimator estimator;
        EXPECT_EQ(estimator.load_points(count, &point), 0);
        EXPECT_TRUE(estimator.state().points.empty());
        EXPECT_EQ(estimator.state().rejected_points, 0);
    }
}

TEST(TolmarLoadPoints, ANewStateHasItsInitialValues) {
    GuinierEstimator estimator;
    const GuinierEstimatorState& state = estimator.state();
    // These are the values a caller sees before any estimate has been made.
    EXPECT_EQ(state.range_first, -1);
    EXPECT_EQ(state.range_last, -1);
    EXPECT_EQ(state.first_point, 0);
    EXPECT_EQ(state.last_point, -1);
    EXPECT_EQ(state.candidate_count, 0u);
    EXPECT_FALSE(state.aggregated);
    EXPECT_TRUE(std::isnan(state.rg_estimate));
    EXPECT_TRUE(std::isnan(state.rg_error));
    EXPECT_TRUE(std::isnan(state.rg_spread));
    EXPECT_TRUE(std::isnan(state.i0_estimate));
    EXPECT_TRUE(std::isnan(state.i0_error));
    EXPECT_EQ(state.quality, 0.0);
}

TEST(TolmarLoadFile, NumbersEveryPointOfTheCurveAndAsksErrorsOfAcceptedOnes) {
    TempFolder folder;
    write_file(folder.file("data.dat"), "title\ns I err\n0.01 5 0.1\n0.02 4\n0.03 -5 1\n0.04 3 0.2\n");
    GuinierEstimator estimator;
    EXPECT_EQ(estimator.load_file(folder.file("data.dat")), 0);
    const GuinierEstimatorState& state = estimator.state();
    EXPECT_EQ(state.total_points, 4);
    EXPECT_EQ(state.rejected_points, 1);
    ASSERT_EQ(state.points.size(), 3u);
    EXPECT_EQ(state.points[1].e, 0.0);  // no error column
    EXPECT_EQ(state.points[2].number, 4);
    EXPECT_EQ(state.points[2].x, 0.04);
    EXPECT_EQ(state.points[2].y, 3.0);
    EXPECT_EQ(state.points[2].e, 0.2);
}

struct FileCase {
    std::string name;
    std::string content;  // no file at all when "<none>"
    int code;
};

// Lets GoogleTest name each case by its name field.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class TolmarEstimateFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(TolmarEstimateFile, GivesTheCodeOfTheFirstStepThatFails) {
    const FileCase& c = GetParam();
    TempFolder folder;
    if (c.content != "<none>") write_file(folder.file("data.dat"), c.content);
    GuinierResult result;
    // A value the call has no reason to write, so the last check can tell whether a failing call
    // wrote into the result.
    result.rg_estimate = 123.0;
    EXPECT_EQ(guinier_estimate_file(folder.file("data.dat"), 10, 1.0, 1.304999, result), c.code);
    EXPECT_EQ(result.rg_estimate, 123.0);  // written on success only
}

// Codes by step: -1 when the file is missing or is not text (it holds a NUL byte), -5 for a broken
// curve-document line, -2 when no line gives a point, and -3 both when every point is rejected and
// when too few remain, as the three here do.
INSTANTIATE_TEST_SUITE_P(Cases, TolmarEstimateFile,
                         ::testing::Values(FileCase{"Missing", "<none>", -1},
                                           FileCase{"NotText", std::string("0.1 2 3\n\0\n", 10), -1},
                                           FileCase{"BrokenDocumentLine",
                                                    "# sorbex curve document\n# curve 3 \"m\"\nbroken\n", -5},
                                           FileCase{"Empty", "", -2},
                                           FileCase{"OnlyWords", "a title\nno numbers here\n", -2},
                                           FileCase{"AllRejected", "0.1 -1 1\n0.2 0 1\n-0.3 5 1\n", -3},
                                           FileCase{"TooFewPoints", "0.1 5 1\n0.2 4 1\n0.3 3 1\n", -3}),
                         [](const auto& info) { return info.param.name; });

TEST(TolmarEstimateFile, FindsTheRadiusOfASphereInADataFile) {
    TempFolder folder;
    tolmar_test::write_curve(folder.file("sphere.dat"), tolmar_test::sphere_curve(30.0, 500.0));
    GuinierResult result;
    ASSERT_EQ(guinier_estimate_file(folder.file("sphere.dat"), 10, 1.0, 1.304999, result), 0);
    // A uniform sphere of radius R has Rg = sqrt(3/5) R, so 30 gives about 23.24, checked within 2
    // %.
    EXPECT_NEAR(result.rg_estimate, std::sqrt(0.6) * 30.0, 0.02 * std::sqrt(0.6) * 30.0);
    // I(0) must come within 3 % of the 500 the curve was built with.
    EXPECT_NEAR(result.i0_estimate, 500.0, 0.03 * 500.0);
}

}  // namespace
