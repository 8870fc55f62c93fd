// The solver's steps one by one, in the interactive build: each against its defining
// identity, plus the overflow guards of the classic builds.

#include "numerics/solver_steps.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "end_conditions_printer.hpp"

namespace numerics {
namespace {

// The guard of the inner products: 1e30 at single precision.
constexpr double sum_guard = 1.0000000150474662e30;

// Fills count values drawn uniformly from [-1, 1) by a Mersenne twister seeded with seed. A given
// seed yields the same matrix or vector on every run, so each test is reproducible.
std::vector<double> random_values(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> values(count);
    for (double& v : values) v = value(generator);
    return values;
}

// Copies the column-major array a into an m by n Eigen matrix, with element (i, j) being a[i + j *
// m]. This is the layout that the solver steps here read and write.
Eigen::MatrixXd dense(const std::vector<double>& a, int m, int n) {
    return Eigen::Map<const Eigen::MatrixXd>(a.data(), m, n);
}

// One pair of end conditions, with the diagonal values expected at the first and the last knot.
struct StabiliserCase {
    EndConditions zero;
    double first;
    double last;
};

// Prints only the end conditions, which alone tell the cases apart.
void PrintTo(const StabiliserCase& c, std::ostream* out) { PrintTo(c.zero, out); }

class Stabiliser : public testing::TestWithParam<StabiliserCase> {};

// With c = 3 the interior diagonal is 1 + 2c = 7. An end of kind 1 gets 1 + c = 4, and an end of
// kind 2 gets 1 + 2c = 7.
TEST_P(Stabiliser, EndElementsFollowTheEndConditions) {
    const StabiliserCase c = GetParam();
    std::vector<double> diagonal(5);
    std::vector<double> off(5);
    ptimrc(diagonal, off, 5, 3.0, c.zero);
    EXPECT_EQ(diagonal, (std::vector<double>{c.first, 7.0, 7.0, 7.0, c.last}));
    // Each of the five slots of off holds -c, the last one included, although only four neighbour
    // pairs exist.
    EXPECT_EQ(off, std::vector<double>(5, -3.0));
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, Stabiliser,
                         testing::Values(StabiliserCase{{1, 1}, 4.0, 4.0},
                                         StabiliserCase{{2, 2}, 7.0, 7.0},
                                         StabiliserCase{{1, 2}, 4.0, 7.0},
                                         StabiliserCase{{2, 1}, 7.0, 4.0}),
                         [](const testing::TestParamInfo<StabiliserCase>& info) {
                             return end_conditions_name(info.param.zero);
                         });

// A lone knot with both ends of kind 1 is expected to carry 1 + c, here 1 + 2 = 3.
TEST(Stabiliser, SingleKnotWithBothEndsFreeHasDiagonalCPlusOne) {
    std::vector<double> diagonal(1);
    std::vector<double> off(1);
    ptimrc(diagonal, off, 1, 2.0, EndConditions{1, 1});
    EXPECT_EQ(diagonal[0], 3.0);
}

// ptimrs factors the stabiliser built by ptimrc into an upper bidiagonal S, with diagonal g and
// superdiagonal h. S^T S must give back C.
TEST(StabiliserFactor, RebuildsTheStabiliser) {
    const int n = 7;
    std::vector<double> diagonal(n);
    std::vector<double> off(n);
    ptimrc(diagonal, off, n, 250.0, EndConditions{1, 2});
    std::vector<double> g(n);
    std::vector<double> h(n);
    ptimrs(diagonal, off, g, h, n);
    // S has g on its diagonal and h just above it; h[n - 1] has no place in it.
    Eigen::MatrixXd s = Eigen::MatrixXd::Zero(n, n);
    for (int k = 0; k < n; ++k) {
        s(k, k) = g[k];
        if (k + 1 < n) s(k, k + 1) = h[k];
    }
    const Eigen::MatrixXd c = s.transpose() * s;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // C has ptimrc's diagonal, -c = -250 next to it, and zeros beyond the first
            // off-diagonals.
            const double expected = i == j ? diagonal[i] : (std::abs(i - j) == 1 ? -250.0 : 0.0);
            // The tolerance scales with 2c = 500, the size of the largest entries.
            EXPECT_NEAR(c(i, j), expected, 1e-10 * 500);
        }
    }
}

// ptimrd divides the m by n matrix by the stabiliser factor from the right, so multiplying its
// result by S must return the original.
TEST(MatrixTransform, TimesTheFactorGivesTheMatrixBack) {
    const int n = 6;
    const int m = 9;
    const std::vector<double> original = random_values(n * m, 5);
    std::vector<double> diagonal(n);
    std::vector<double> off(n);
    ptimrc(diagonal, off, n, 40.0, EndConditions{2, 1});
    std::vector<double> g(n);
    std::vector<double> h(n);
    ptimrs(diagonal, off, g, h, n);
    // ptimrd works in place, so it gets a copy and the original stays for the check.
    std::vector<double> a = original;
    ptimrd(g, h, a, n, m);
    Eigen::MatrixXd s = Eigen::MatrixXd::Zero(n, n);
    for (int k = 0; k < n; ++k) {
        s(k, k) = g[k];
        if (k + 1 < n) s(k, k + 1) = h[k];
    }
    EXPECT_LT((dense(a, m, n) * s - dense(original, m, n)).norm(), 1e-12);
}

// Q^T A P from the reflections that ptimr0 left: P through ptimrk with a unit factor, Q^T
// through ptimrq. It must be B on top of zeros.
Eigen::MatrixXd reduced_by_reflections(const std::vector<double>& original,
                                       const std::vector<double>& reduced, int n, int m) {
    // A unit diagonal with a zero superdiagonal makes the factor the identity, so ptimrk applies
    // only the right reflections stored in reduced.
    const std::vector<double> unit(n, 1.0);
    const std::vector<double> none(n, 0.0);
    std::vector<double> scratch(m);
    Eigen::MatrixXd p(n, n);
    // Mapping each unit vector e_j through ptimrk gives column j of P. x serves as both input and
    // output, which ptimrk allows.
    for (int j = 0; j < n; ++j) {
        std::vector<double> x(n, 0.0);
        x[j] = 1.0;
        ptimrk(x, unit, none, reduced, n, m, x, scratch);
        for (int i = 0; i < n; ++i) p(i, j) = x[i];
    }
    const Eigen::MatrixXd ap = dense(original, m, n) * p;
    Eigen::MatrixXd result(m, n);
    // ptimrq applies Q^T to one column of A P at a time, again in place, and each result fills a
    // column of the m by n product.
    for (int j = 0; j < n; ++j) {
        std::vector<double> column(ap.col(j).data(), ap.col(j).data() + m);
        ptimrq(column, reduced, column, n, m);
        for (int i = 0; i < m; ++i) result(i, j) = column[i];
    }
    return result;
}

// n is the number of columns and m the number of rows of the matrix reduced.
struct ReductionShape {
    int n;
    int m;
};

void PrintTo(const ReductionShape& shape, std::ostream* out) { *out << shape.m << " x " << shape.n; }

class Bidiagonalisation : public testing::TestWithParam<ReductionShape> {};

// ptimr0 reduces A to an upper bidiagonal B, with diagonal d and superdiagonal e, and leaves its
// reflection vectors in a. Applying those reflections to the original must yield B stacked on m -
// n zero rows.
TEST_P(Bidiagonalisation, ReflectionsTakeTheMatrixToB) {
    // The binding follows the field order, n before m, while the case names print m first.
    const auto [n, m] = GetParam();
    const std::vector<double> original = random_values(static_cast<std::size_t>(n) * m, 17);
    std::vector<double> a = original;
    std::vector<double> d(n);
    std::vector<double> e(n);
    std::vector<double> scratch(m);
    ptimr0(a, d, e, scratch, n, m);

    Eigen::MatrixXd b = Eigen::MatrixXd::Zero(m, n);
    for (int k = 0; k < n; ++k) {
        // Each diagonal element comes out non-negative.
        EXPECT_GE(d[k], 0.0);
        b(k, k) = d[k];
        if (k + 1 < n) b(k, k + 1) = e[k];
    }
    // The tolerance grows with n * m, the number of entries.
    EXPECT_LT((reduced_by_reflections(original, a, n, m) - b).norm(), 1e-13 * n * m);
}

// Covers a single column, square matrices and tall matrices, up to 45 by 20.
INSTANTIATE_TEST_SUITE_P(Shapes, Bidiagonalisation,
                         testing::Values(ReductionShape{1, 1}, ReductionShape{1, 4},
                                         ReductionShape{2, 2}, ReductionShape{2, 5},
                                         ReductionShape{3, 3}, ReductionShape{6, 6},
                                         ReductionShape{7, 12}, ReductionShape{20, 45}),
                         [](const testing::TestParamInfo<ReductionShape>& info) {
                             return std::to_string(info.param.m) + "x" + std::to_string(info.param.n);
                         });

TEST(Bidiagonalisation, ColumnAlreadyReducedGivesAZeroReflectionThatChangesNothing) {
    // Column 0 is (3, 0, 0, 0): its reflection vector is zero, d(0) = 3, and neither column 1
    // nor the data change under it; with two columns e(0) is a(0, 1) as it was.
    std::vector<double> a{3.0, 0.0, 0.0, 0.0, -2.0, 1.0, 4.0, 0.5};
    // e holds one element for two columns.
    std::vector<double> d(2);
    std::vector<double> e(1);
    std::vector<double> scratch(4);
    ptimr0(a, d, e, scratch, 2, 4);
    EXPECT_EQ(d[0], 3.0);
    EXPECT_EQ(e[0], -2.0);
    // Column 0 of a, where its reflection vector is kept, ends up all zeros.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], 0.0);
    // d[1] is the norm of column 1 below row 0: sqrt(1 + 16 + 0.25).
    EXPECT_DOUBLE_EQ(d[1], std::sqrt(1.0 + 16.0 + 0.25));

    const std::vector<double> u{5.0, 1.0, 2.0, 3.0};
    std::vector<double> y(4);
    // With n = 1, ptimrq applies only the zero reflection of column 0, so y equals u.
    ptimrq(u, a, y, 1, 4);
    EXPECT_EQ(y, u);
}

TEST(Bidiagonalisation, LastSuperDiagonalElementKeepsItsSign) {
    // Two columns: the left reflection of column 0 makes a(0, 1) negative here, and it is
    // taken as it is.
    std::vector<double> a{1.0, 0.0, -5.0, 0.0};
    std::vector<double> d(2);
    std::vector<double> e(1);
    std::vector<double> scratch(2);
    ptimr0(a, d, e, scratch, 2, 2);
    EXPECT_EQ(d[0], 1.0);
    // Unlike d, which is kept non-negative, this last superdiagonal element keeps the sign that
    // the left reflection gave it.
    EXPECT_EQ(e[0], -5.0);
}

TEST(ScaledNorm, IsTheEuclideanNormWithoutOverflow) {
    // Empty and all-zero inputs both give 0.
    EXPECT_EQ(ptimr1(std::vector<double>{}), 0.0);
    EXPECT_EQ(ptimr1(std::vector<double>{0.0, 0.0}), 0.0);
    EXPECT_DOUBLE_EQ(ptimr1(std::vector<double>{3.0, -4.0}), 5.0);
    // Squaring 3e-200 gives 9e-400, which is below the smallest double, so a plain sum of squares
    // would underflow to 0. The expected 5e-200 therefore has to be reached without squaring the
    // raw values.
    EXPECT_DOUBLE_EQ(ptimr1(std::vector<double>{-3e-200, 4e-200}), 5e-200);
}

TEST(ScaledNorm, ClassicBuildCapsTheNormAt1e30) {
    // Norms above 1e30 come back as exactly 1e30: 5e200 here, and sqrt(2) * 1e30 on the next line.
    EXPECT_EQ(ptimr1(std::vector<double>{3e200, 4e200}), 1e30);
    EXPECT_EQ(ptimr1(std::vector<double>{1e30, 1e30}), 1e30);
}

TEST(ScaledNorm, ClassicBuildKeepsALeadingNaNAsTheMaximum) {
    // The maximum starts at the first magnitude: a NaN there is never replaced, so the norm
    // is not that of the other values (0 here), and the cap turns it into 1e30.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ptimr1(std::vector<double>{nan, 0.0, 0.0}), 1e30);
}

TEST(Bidiagonalisation, ClassicBuildClampsUpdatedElementsAt1e30) {
    // Column 0 (1, 1) reflects onto (sqrt 2, 0); column 1 (1e300, -1e300) is mixed into
    // (0, 1.414e300), which is held at 1e30.
    std::vector<double> a{1.0, 1.0, 1e300, -1e300, 0.0, 0.0};
    std::vector<double> d(3);
    std::vector<double> e(2);
    std::vector<double> scratch(2);
    ptimr0(a, d, e, scratch, 2, 2);
    // Every element of a, and d[1] as well, stays within 1e30 in magnitude.
    for (const double value : a) EXPECT_LE(std::abs(value), 1e30);
    EXPECT_LE(d[1], 1e30);
}

// ptimrp forms T = B^T B. The diagonal is t = (2^2, 0.5^2 + 3^2, 4^2 + (-1)^2) = (4, 9.25, 17),
// and the off-diagonals are d_k e_k = (1, 12).
TEST(TridiagonalProduct, IsBTransposeB) {
    const std::vector<double> d{2.0, 3.0, -1.0};
    const std::vector<double> e{0.5, 4.0};
    // Both bands start at -7, so the check proves that every slot is written.
    std::vector<double> lower(3, -7.0);
    std::vector<double> upper(3, -7.0);
    std::vector<double> t(3);
    ptimrp(d, e, lower, upper, t, 3);
    EXPECT_EQ(t, (std::vector<double>{4.0, 9.25, 17.0}));
    // upper holds T(k, k + 1), with a zero in the last slot. lower holds the same values shifted
    // down one, with a zero in the first slot.
    EXPECT_EQ(upper, (std::vector<double>{1.0, 12.0, 0.0}));
    EXPECT_EQ(lower, (std::vector<double>{0.0, 1.0, 12.0}));
}

// ptimrr forms B^T x: (2 * 1, 0.5 * 1 + 3 * 2, 4 * 2 + (-1) * 3) = (2, 6.5, 5).
TEST(RightSide, IsBTransposeTimesX) {
    const std::vector<double> d{2.0, 3.0, -1.0};
    const std::vector<double> e{0.5, 4.0};
    const std::vector<double> x{1.0, 2.0, 3.0};
    std::vector<double> out(3);
    ptimrr(out, x, d, e, 3);
    EXPECT_EQ(out, (std::vector<double>{2.0, 6.5, 5.0}));
}

// ptimrn solves the tridiagonal system by a sweep that fills coef_p and coef_q. The result must
// match a pivoted dense LU solve and leave the three bands as they were.
TEST(TridiagonalSolve, AgreesWithADenseSolveAndLeavesItsInputs) {
    const int n = 9;
    std::vector<double> lower = random_values(n, 1);
    std::vector<double> upper = random_values(n, 2);
    std::vector<double> diagonal = random_values(n, 3);
    const std::vector<double> f = random_values(n, 4);
    // lower[0] and upper[n - 1] lie outside the matrix and are zeroed.
    lower[0] = 0.0;
    upper[n - 1] = 0.0;
    // Adding 4 puts the diagonal in [3, 5), while each off-diagonal stays below 1 in magnitude.
    // The matrix is then strictly diagonally dominant and can be eliminated without pivoting.
    for (double& value : diagonal) value += 4.0;
    const std::vector<double> bands_before = [&] {
        std::vector<double> all = lower;
        all.insert(all.end(), upper.begin(), upper.end());
        all.insert(all.end(), diagonal.begin(), diagonal.end());
        return all;
    }();
    std::vector<double> coef_p(n);
    std::vector<double> coef_q(n);
    std::vector<double> x(n);
    ptimrn(lower, upper, diagonal, f, coef_p, coef_q, x, n);

    Eigen::MatrixXd t = Eigen::MatrixXd::Zero(n, n);
    for (int k = 0; k < n; ++k) {
        t(k, k) = diagonal[k];
        if (k > 0) t(k, k - 1) = lower[k];
        if (k + 1 < n) t(k, k + 1) = upper[k];
    }
    const Eigen::VectorXd reference =
        t.partialPivLu().solve(Eigen::Map<const Eigen::VectorXd>(f.data(), n));
    for (int k = 0; k < n; ++k) EXPECT_NEAR(x[k], reference(k), 1e-13);
    std::vector<double> bands_after = lower;
    bands_after.insert(bands_after.end(), upper.begin(), upper.end());
    bands_after.insert(bands_after.end(), diagonal.begin(), diagonal.end());
    EXPECT_EQ(bands_after, bands_before);
}

TEST(TridiagonalSolve, SingleUnknown) {
    std::vector<double> coef(1);
    std::vector<double> coef_q(1);
    std::vector<double> x(1);
    ptimrn(std::vector<double>{0.0}, std::vector<double>{0.0}, std::vector<double>{4.0},
           std::vector<double>{2.0}, coef, coef_q, x, 1);
    // The single equation 4 x = 2 gives 0.5.
    EXPECT_EQ(x[0], 0.5);
}

TEST(Discrepancy, IsTheScaledSquaredResidualOfBPlusTheConstant) {
    const std::vector<double> d{2.0, 3.0, -1.0};
    const std::vector<double> e{0.5, 4.0};
    const std::vector<double> x{1.0, 2.0, 3.0};
    // Only the first n = 3 elements of y enter, so the 99 beyond them has no effect on the result.
    const std::vector<double> y{1.0, 10.0, -2.0, 99.0};
    // B x = (3, 18, -3): residuals (2, 8, -1), squares 69; 0.5 * 69 + 0.25.
    EXPECT_EQ(ptimra(0.25, x, 3, 0.5, d, e, y), 34.75);
}

// ptimrk must give the same bits whether its output is a separate vector or the input itself.
TEST(BackTransformation, SolutionMayOverwriteItsInput) {
    const int n = 6;
    const int m = 8;
    std::vector<double> a = random_values(n * m, 23);
    std::vector<double> d(n);
    std::vector<double> e(n);
    std::vector<double> scratch(m);
    ptimr0(a, d, e, scratch, n, m);
    const std::vector<double> g{2.0, 1.5, 1.0, 3.0, 2.5, 1.2};
    const std::vector<double> h{0.3, -0.2, 0.1, 0.4, -0.5, 0.0};
    const std::vector<double> x = random_values(n, 29);
    std::vector<double> input = x;
    std::vector<double> separate(n);
    ptimrk(input, g, h, a, n, m, separate, scratch);
    std::vector<double> in_place = x;
    ptimrk(in_place, g, h, a, n, m, in_place, scratch);
    EXPECT_EQ(in_place, separate);
}

TEST(OverflowGuard, DataTransformStopsItsSumAtTheTermThatPassesTheGuard) {
    // One reflection vector (1, 1, 1): the sum 1e30 + 1e30 passes the guard, so the third
    // term is never added and tau = 2e30.
    const std::vector<double> a{1.0, 1.0, 1.0};
    const std::vector<double> u{1e30, 1e30, -1e30};
    std::vector<double> y(3);
    ptimrq(u, a, y, 1, 3);
    const double shift = 2 * (1e30 + 1e30);
    // All three elements, the last one too, shift by 2 tau = 4e30.
    EXPECT_EQ(y, (std::vector<double>{1e30 - shift, 1e30 - shift, -1e30 - shift}));
}

TEST(OverflowGuard, SumsJustBelowTheGuardRunOn) {
    // 1e30 alone stays below the guard (1e30 at single precision is a little more).
    ASSERT_LT(1e30, sum_guard);
    const std::vector<double> a{1.0, 1.0};
    const std::vector<double> u{1e30, -1e30};
    std::vector<double> y(2);
    ptimrq(u, a, y, 1, 2);
    // The full sum 1e30 - 1e30 is 0, so tau is 0 and y equals u.
    EXPECT_EQ(y, u);
}

TEST(OverflowGuard, BackTransformationStopsItsSumToo) {
    // n = 3: one right reflection, row 0 of a holding v = (1, 1) right of the diagonal.
    const std::vector<double> a{0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    const std::vector<double> unit(3, 1.0);
    const std::vector<double> none(3, 0.0);
    std::vector<double> x{7.0, 2e30, -1e30};
    std::vector<double> scratch(3);
    // As in reduced_by_reflections, the identity factor isolates the reflection, and x is
    // transformed in place.
    ptimrk(x, unit, none, a, 3, 3, x, scratch);
    // tau = 2e30 (the -1e30 term skipped): x(j) -= 2 tau.
    const double shift = 2 * 2e30;
    // x[0] lies outside the reflection vector and stays 7.
    EXPECT_EQ(x, (std::vector<double>{7.0, 2e30 - shift, -1e30 - shift}));
}

TEST(Amult, IsTheDotProductOfTwoColumns) {
    const std::vector<double> a{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    // With m = 3 rows, column 0 is (1, 2, 3) and column 1 is (4, 5, 6).
    EXPECT_EQ(amult(a, 3, 0, 1), 4.0 + 10.0 + 18.0);
    EXPECT_EQ(amult(a, 3, 1, 1), 16.0 + 25.0 + 36.0);
    // Column index 2 lies past the two columns that six elements of three rows hold.
    EXPECT_THROW(static_cast<void>(amult(a, 3, 0, 2)), std::invalid_argument);
}

// Each step checks its arrays against n and m and throws std::invalid_argument when one is too
// short.
TEST(SolverSteps, ArraysShorterThanTheirCountsThrow) {
    std::vector<double> a(6);
    std::vector<double> two(2);
    std::vector<double> one(1);
    std::vector<double> three(3);
    EXPECT_THROW(ptimrc(one, two, 2, 1.0, EndConditions{}), std::invalid_argument);
    EXPECT_THROW(ptimrs(two, two, one, two, 2), std::invalid_argument);
    // n = 2 and m = 4 need 8 elements of a, which has 6.
    EXPECT_THROW(ptimrd(two, two, a, 2, 4), std::invalid_argument);
    // n = 3 needs three elements each of g and h, which have 2.
    EXPECT_THROW(ptimrd(two, two, a, 3, 2), std::invalid_argument);
    EXPECT_THROW(ptimr0(a, two, one, one, 2, 3), std::invalid_argument);
    EXPECT_THROW(ptimrp(two, one, two, two, one, 2), std::invalid_argument);
    EXPECT_THROW(ptimrq(two, a, three, 2, 3), std::invalid_argument);
    EXPECT_THROW(ptimrr(one, two, two, one, 2), std::invalid_argument);
    EXPECT_THROW(ptimrn(two, two, two, two, two, one, two, 2), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(ptimra(0.0, one, 2, 1.0, two, one, two)), std::invalid_argument);
    EXPECT_THROW(ptimrk(two, two, two, a, 2, 3, two, one), std::invalid_argument);
}

}  // namespace
}  // namespace numerics
