/*
 * Tests ptic10, which multiplies each row of a column-major matrix and each data point by that
 * point's weight. Also tests alfa1, which derives a capped value from the matrix's squared
 * Frobenius norm, a step hr and q. Both throw std::invalid_argument for shapes the arrays cannot
 * hold.
 */
#include "numerics/weighting.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace numerics {
namespace {

// 3 points by 2 columns, stored by columns.
const std::vector<double> matrix{1.0, 2.0, 3.0, -4.0, 5.0, -6.0};
const std::vector<double> data{10.0, 20.0, 30.0};

// Row i of both columns gets w[i]: column 0 becomes 1*2, 2*0.5, 3*-1 = 2, 1, -3, and column 1
// becomes -8, 2.5, 6.
TEST(Ptic10, ScalesEveryRowAndDataPointByItsWeight) {
    const std::vector<double> w{2.0, 0.5, -1.0};
    std::vector<double> aw(6);
    std::vector<double> uw(3);
    ptic10(matrix, aw, w, 2, 3, data, uw);
    EXPECT_EQ(aw, (std::vector<double>{2.0, 1.0, -3.0, -8.0, 2.5, 6.0}));
    EXPECT_EQ(uw, (std::vector<double>{20.0, 10.0, -30.0}));
}

TEST(Ptic10, UnitWeightsCopyTheMatrixAndTheDataUnchanged) {
    const std::vector<double> w(3, 1.0);
    std::vector<double> aw(6, -7.0);
    std::vector<double> uw(3, -7.0);
    ptic10(matrix, aw, w, 2, 3, data, uw);
    EXPECT_EQ(aw, matrix);
    EXPECT_EQ(uw, data);
}

// With n = 2 columns of m = 3 points, only indices 0 to 5 are written, so the tail keeps its -7.
TEST(Ptic10, WritesOnlyTheFirstNTimesMValuesOfALongerTarget) {
    const std::vector<double> w(3, 1.0);
    std::vector<double> workspace(10, -7.0);
    std::vector<double> uw(3);
    ptic10(matrix, workspace, w, 2, 3, data, uw);
    for (int i = 6; i < 10; ++i) EXPECT_EQ(workspace[i], -7.0);
}

TEST(Ptic10, ArraysShorterThanTheShapeThrow) {
    const std::vector<double> w(3, 1.0);
    std::vector<double> aw(6);
    std::vector<double> uw(3);
    std::vector<double> short_aw(5);
    std::vector<double> short_uw(2);
    EXPECT_THROW(ptic10(matrix, short_aw, w, 2, 3, data, uw), std::invalid_argument);
    EXPECT_THROW(ptic10(matrix, aw, w, 2, 3, data, short_uw), std::invalid_argument);
    // Three columns would need 9 entries, but matrix holds only 6.
    EXPECT_THROW(ptic10(matrix, aw, w, 3, 3, data, uw), std::invalid_argument);
    EXPECT_THROW(ptic10(matrix, aw, w, -1, 3, data, uw), std::invalid_argument);
}

// The expected value works out to 0.25 * 91 / 8 = 2.84375.
TEST(Alfa1, ScalesTheSquaredFrobeniusNormByTheKnotStepAndTheStabiliserWeight) {
    // |A|_F^2 = 1 + 4 + 9 + 16 + 25 + 36 = 91; hr^2 * 91 / 2 / q with hr = 0.5, q = 4.
    EXPECT_DOUBLE_EQ(alfa1(2, 3, 4.0, 0.5, matrix), 0.25 * 91 / 2 / 4);
}

TEST(Alfa1, ZeroMatrixGivesZero) {
    EXPECT_EQ(alfa1(2, 3, 1000.0, 1.0, std::vector<double>(6, 0.0)), 0.0);
}

TEST(Alfa1, QuotientsAboveTheCapAndInfiniteOnesGiveTheCap) {
    // With hr = 1, the quotient 91 / 2 / 1e-30 is far above 1e25. Both q = 0 and denorm_min make
    // it infinite, and all three cases return exactly the cap.
    EXPECT_EQ(alfa1(2, 3, 1e-30, 1.0, matrix), 1e25);
    EXPECT_EQ(alfa1(2, 3, 0.0, 1.0, matrix), 1e25);
    EXPECT_EQ(alfa1(2, 3, std::numeric_limits<double>::denorm_min(), 1.0, matrix), 1e25);
}

TEST(Alfa1, ShapesThatDoNotFitThrow) {
    // Zero columns are refused, and so are three columns over six entries.
    EXPECT_THROW(alfa1(0, 3, 1.0, 1.0, matrix), std::invalid_argument);
    EXPECT_THROW(alfa1(3, 3, 1.0, 1.0, matrix), std::invalid_argument);
}

}  // namespace
}  // namespace numerics
