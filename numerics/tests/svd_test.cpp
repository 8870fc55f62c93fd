/*
 * Checks svdcmp and svbksb on column-major arrays, where element (i, j) of an m-by-n matrix sits
 * at i + j*m. svdcmp overwrites its first argument with U and fills w and the n-by-n V, so each
 * test keeps a copy of the input before decomposing. svbksb takes those three factors to solve a
 * system. Shapes that do not fit are expected to throw std::invalid_argument.
 */
#include "numerics/svd.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace numerics {
namespace {

// A fixed seed gives every run the same entries in [-1, 1), so the 1e-13 tolerances are always
// checked against one reproducible matrix.
std::vector<double> random_matrix(int m, int n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(m) * n);
    for (double& element : a) element = value(generator);
    return a;
}

struct Shape {
    int m;
    int n;
};

// Lets googletest print a failing parameter as "7 x 3".
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.m << " x " << shape.n; }

class SvdShapes : public testing::TestWithParam<Shape> {};

TEST_P(SvdShapes, FactorsRebuildTheMatrixWithOrthonormalColumnsAndOrderedValues) {
    const auto [m, n] = GetParam();
    const std::vector<double> original = random_matrix(m, n, 7);
    std::vector<double> u = original;
    std::vector<double> w(n);
    std::vector<double> v(static_cast<std::size_t>(n) * n);
    svdcmp(u, m, n, w, v);

    for (int j = 0; j < n; ++j) {
        EXPECT_GE(w[j], 0.0);
        if (j > 0) {
            EXPECT_LE(w[j], w[j - 1]);
        }
    }
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < n; ++j) {
            double rebuilt = 0.0;
            // This rebuilds U diag(w) V^T: element (i, j) sums U(i, k) w_k V(j, k), reading V by
            // row j because it enters transposed.
            for (int k = 0; k < n; ++k) rebuilt += u[i + k * m] * w[k] * v[j + k * n];
            EXPECT_NEAR(rebuilt, original[i + j * m], 1e-13);
        }
    }
    for (int p = 0; p < n; ++p) {
        for (int q = 0; q < n; ++q) {
            double uu = 0.0;
            double vv = 0.0;
            // Column inner products of U and of V must both form the n-by-n identity; for a tall U
            // such as 7 x 3 only its columns are orthonormal, not its rows.
            for (int i = 0; i < m; ++i) uu += u[i + p * m] * u[i + q * m];
            for (int i = 0; i < n; ++i) vv += v[i + p * n] * v[i + q * n];
            EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-13);
            EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, 1e-13);
        }
    }
}

// Only m >= n is instantiated, and the lambda names each case like "7x3".
INSTANTIATE_TEST_SUITE_P(SquareAndTall, SvdShapes,
                         testing::Values(Shape{1, 1}, Shape{2, 2}, Shape{5, 5}, Shape{7, 3},
                                         Shape{40, 40}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.m) + "x" + std::to_string(info.param.n);
                         });

TEST(Svbksb, SolvesANonSingularSystem) {
    const int n = 6;
    const std::vector<double> a = random_matrix(n, n, 11);
    const std::vector<double> x_true{1.0, -2.0, 0.5, 3.0, -1.5, 0.25};
    // b is set to A x_true, so solving from the factors must give back x_true.
    std::vector<double> b(n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) b[i] += a[i + j * n] * x_true[j];
    }
    std::vector<double> u = a;
    std::vector<double> w(n);
    std::vector<double> v(n * n);
    svdcmp(u, n, n, w, v);
    std::vector<double> x(n);
    svbksb(u, w, v, n, n, b, x);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(x[j], x_true[j], 1e-12);

    // The solution may overwrite the right side.
    svbksb(u, w, v, n, n, b, b);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(b[j], x_true[j], 1e-12);
}

TEST(Svbksb, LeavesOutTheTermsOfZeroSingularValues) {
    // diag(4, 2) with the second value removed: only the first component is solved.
    std::vector<double> u{1.0, 0.0, 0.0, 1.0};
    const std::vector<double> w{4.0, 0.0};
    const std::vector<double> v{1.0, 0.0, 0.0, 1.0};
    const std::vector<double> b{8.0, 6.0};
    std::vector<double> x(2, -1.0);
    // With U = V = I, x_0 = (U^T b)_0 / 4 = 8 / 4 = 2; the zero value adds no term, so x_1 ends at
    // 0 rather than the prefilled -1.
    svbksb(u, w, v, 2, 2, b, x);
    EXPECT_DOUBLE_EQ(x[0], 2.0);
    EXPECT_EQ(x[1], 0.0);
}

TEST(Svd, ShapesThatDoNotFitThrow) {
    std::vector<double> a(6);
    std::vector<double> w(3);
    std::vector<double> v(9);
    std::vector<double> b(3);
    // These are rejected in turn: fewer rows than columns, zero columns, a 3-by-3 shape over 6
    // entries, and w shorter than n.
    EXPECT_THROW(svdcmp(a, 2, 3, w, v), std::invalid_argument);
    EXPECT_THROW(svdcmp(a, 3, 0, w, v), std::invalid_argument);
    EXPECT_THROW(svdcmp(a, 3, 3, w, v), std::invalid_argument);
    std::vector<double> short_w(1);
    EXPECT_THROW(svdcmp(a, 3, 2, short_w, v), std::invalid_argument);
    // svbksb also refuses a u too short for 3 x 3, and a right side of 2 entries for 3 rows.
    EXPECT_THROW(svbksb(a, w, v, 3, 3, b, b), std::invalid_argument);
    EXPECT_THROW(svbksb(a, w, v, 3, 2, std::span<const double>(b).first(2), w),
                 std::invalid_argument);
}

}  // namespace
}  // namespace numerics
