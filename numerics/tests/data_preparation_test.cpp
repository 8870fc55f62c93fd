/*
 * Tests the data preparation routines on small constructed curves. esterr fills non-positive
 * errors, either as a percentage of the intensity or, at 0 percent, from the scatter of the data,
 * and falls back to a fixed percentage on curves too short to smooth. smoerr smooths with weighted
 * local cubics over windows of neighbours and returns their errors. coefer, polyval and dispers
 * fit one such cubic, evaluate it and give its spread. The packed triangular routines factor and
 * invert symmetric matrices, and joipts averages runs of consecutive points. Unequal or too short
 * arrays must throw std::invalid_argument.
 */
#include "numerics/data_preparation.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using numerics::coefer;
using numerics::dispers;
using numerics::esterr;
using numerics::joipts;
using numerics::packed_index;
using numerics::packed_size;
using numerics::polyval;
using numerics::smoerr;
using numerics::trchlu;
using numerics::trinv;
using numerics::trsinv;

// ---- esterr: constant relative error ----

TEST(EsterrRelative, FillsMissingErrorsOnly) {
    const std::vector<double> s{0.1, 0.2, 0.3, 0.4};
    const std::vector<double> intensity{200, 50, 0, -40};
    std::vector<double> err{0, 0.3, 0, -1};
    // Entries 0 and 3 count as missing because they are not positive: |200| × 5 % = 10 and |−40| ×
    // 5 % = 2, each plus 1e-20, which also keeps the error for intensity 0 above zero.
    esterr(s, intensity, err, 5.0);
    EXPECT_EQ(err[0], 10 + 1e-20);
    EXPECT_EQ(err[1], 0.3);
    EXPECT_EQ(err[2], 1e-20);
    EXPECT_EQ(err[3], 2 + 1e-20);  // the magnitude of a negative intensity
}

// ---- esterr: estimate from the scatter ----

TEST(EsterrWindows, NeighboursPerPass) {
    struct Case {
        int n, first, later;
    };
    // For n = 6 both windows are 2, so the first window already spans 5 of the 6 points.
    for (const Case& c : {Case{100, 10, 5}, Case{400, 20, 10}, Case{5000, 51, 25}, Case{6, 2, 2}, Case{7, 2, 2},
                          Case{9, 3, 2}, Case{12, 3, 2}, Case{30, 5, 2}, Case{36, 6, 3}}) {
        const numerics::SmoothingWindows w = numerics::esterr_windows(c.n);
        EXPECT_EQ(w.first, c.first) << "n = " << c.n;
        EXPECT_EQ(w.later, c.later) << "n = " << c.n;
        // Every window fits in the curve.
        EXPECT_LE(2 * w.first + 1, c.n);
        EXPECT_LE(2 * w.later + 1, c.n);
    }
}

// A smooth curve with Gaussian noise of known standard deviation; the estimates must be of
// the size of the true errors.
struct NoisyCurve {
    const char* name;
    int n;
    double s_max;
    // Noise-free intensity at s.
    double (*intensity)(double s);
    // True standard deviation as a function of the noise-free intensity.
    double (*sigma)(double true_intensity);
};

// Names the curve in gtest output instead of printing its bytes.
void PrintTo(const NoisyCurve& c, std::ostream* out) { *out << c.name; }

double sphere_like(double s) { return 1000.0 * std::exp(-(20.0 * s) * (20.0 * s) / 3.0) + 5.0; }
double slow_wave(double s) { return 100.0 + 50.0 * std::cos(4.0 * s); }

class EsterrNoise : public testing::TestWithParam<NoisyCurve> {};

TEST_P(EsterrNoise, MedianRatioToTrueErrorsIsOfTheRightSize) {
    const NoisyCurve& c = GetParam();
    // A fixed seed keeps the noise, and so the median, the same on every run.
    std::mt19937 generator(20240611);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> s(c.n), intensity(c.n), err(c.n, 0.0), sigma(c.n);
    for (int i = 0; i < c.n; ++i) {
        // s runs from s_max / n to s_max, so s = 0 never occurs.
        s[i] = c.s_max * (i + 1) / c.n;
        const double exact = c.intensity(s[i]);
        sigma[i] = c.sigma(exact);
        intensity[i] = exact + sigma[i] * normal(generator);
    }
    // Zero percent selects the estimate from the scatter, and every err entry starts at 0, so all
    // points are estimated.
    esterr(s, intensity, err, 0.0);

    std::vector<double> ratio(c.n);
    for (int i = 0; i < c.n; ++i) {
        ASSERT_TRUE(std::isfinite(err[i]) && err[i] > 0.0) << "point " << i;
        ratio[i] = err[i] / sigma[i];
    }
    // The median tolerates a few points where the estimate is far off; it must lie between 0.4 and
    // 1.2 times the true sigma.
    std::nth_element(ratio.begin(), ratio.begin() + c.n / 2, ratio.end());
    const double median = ratio[c.n / 2];
    EXPECT_GE(median, 0.4) << c.name;
    EXPECT_LE(median, 1.2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EsterrNoise,
    testing::Values(NoisyCurve{"decaying, 3 percent", 400, 0.5, sphere_like, [](double i) { return 0.03 * i; }},
                    NoisyCurve{"decaying, 1 percent", 150, 0.4, sphere_like, [](double i) { return 0.01 * i; }},
                    NoisyCurve{"decaying, Poisson-like", 1000, 0.5, sphere_like,
                               [](double i) { return std::sqrt(i); }},
                    NoisyCurve{"wave, constant sigma", 300, 3.0, slow_wave, [](double) { return 2.0; }}),
    [](const testing::TestParamInfo<NoisyCurve>& info) { return "curve" + std::to_string(info.index); });

TEST(EsterrScatter, KeepsGivenErrors) {
    const int n = 50;
    std::vector<double> s(n), intensity(n), err(n, 0.0);
    for (int i = 0; i < n; ++i) {
        s[i] = 0.01 * (i + 1);
        // Alternating ±0.5 around a smooth decay gives every point some scatter to estimate from.
        intensity[i] = 100.0 / (1.0 + i) + ((i % 2) ? 0.5 : -0.5);
    }
    // Positive preset errors, one of them inside the curve, must come out untouched.
    err[0] = 7.0;
    err[17] = 0.125;
    esterr(s, intensity, err, 0.0);
    EXPECT_EQ(err[0], 7.0);
    EXPECT_EQ(err[17], 0.125);
    for (int i = 1; i < n; ++i) {
        if (i == 17) continue;
        EXPECT_GT(err[i], 0.0);
    }
}

// Curves shorter than the smoothing windows need fall back to the relative error; the
// shortest curves that smooth still give finite positive errors. Run under the sanitizer
// build as well: no window may reach past the arrays.
TEST(EsterrShortCurves, NeverReadPastTheArrays) {
    // n starts at 0, so the empty curve is covered, and runs past estimate_min_points.
    for (int n = 0; n <= 9; ++n) {
        std::vector<double> s(n), intensity(n), err(n, 0.0);
        for (int i = 0; i < n; ++i) {
            s[i] = 0.05 * (i + 1);
            intensity[i] = 100.0 * std::exp(-s[i]) + ((i % 2) ? 1.0 : -1.0);
        }
        esterr(s, intensity, err, 0.0);
        for (int i = 0; i < n; ++i) {
            if (n < numerics::estimate_min_points) {
                // Below estimate_min_points the result is the relative error at
                // short_curve_relative_error_percent, even though 0 percent was passed.
                EXPECT_EQ(err[i], std::abs(intensity[i] * numerics::short_curve_relative_error_percent * 0.01) + 1e-20)
                    << "n = " << n;
            } else {
                EXPECT_TRUE(std::isfinite(err[i]) && err[i] > 0.0) << "n = " << n << ", point " << i;
            }
        }
    }
}

TEST(EsterrShortCurves, FallbackKeepsGivenErrors) {
    const std::vector<double> s{1, 2, 3};
    const std::vector<double> intensity{40, 20, 10};
    std::vector<double> err{0, 0.5, 0};
    // Although 0 percent is passed, 40 gives 2 and 10 gives 0.5, so the fallback percentage is 5;
    // the preset 0.5 stays.
    esterr(s, intensity, err, 0.0);
    EXPECT_EQ(err[0], 2 + 1e-20);
    EXPECT_EQ(err[1], 0.5);
    EXPECT_EQ(err[2], 0.5 + 1e-20);
}

TEST(Esterr, RefusesArraysOfDifferentLengths) {
    const std::vector<double> s{1, 2, 3}, intensity{1, 2};
    std::vector<double> err(3, 0.0);
    EXPECT_THROW(esterr(s, intensity, err, 5.0), std::invalid_argument);
}

// ---- smoerr ----

double cubic(double x) { return ((0.5 * x - 2.0) * x + 1.5) * x - 3.0; }

TEST(Smoerr, ReproducesACubicEverywhere) {
    // From two neighbours on every window holds at least the four points a cubic needs.
    for (int nn : {2, 3, 5}) {
        // 2nn + 1 points leave room for exactly one full window, and 2nn + 2 is the next smallest
        // curve.
        for (int n : {2 * nn + 1, 2 * nn + 2, 20, 41}) {
            std::vector<double> x(n), y(n), sig(n, 1.0), ys(n), es(n);
            for (int i = 0; i < n; ++i) {
                x[i] = 0.3 * i + 0.01 * i * i;  // uneven spacing
                y[i] = cubic(x[i]);
            }
            smoerr(nn, x, y, sig, ys, es);
            for (int i = 0; i < n; ++i) {
                // The tolerance scales with |y|, since the cubic grows large at the far end of the
                // wider curves.
                EXPECT_NEAR(ys[i], y[i], 1e-9 * (1.0 + std::abs(y[i]))) << "nn " << nn << " n " << n << " i " << i;
                EXPECT_TRUE(std::isfinite(es[i]) && es[i] > 0.0);
            }
        }
    }
}

TEST(Smoerr, OnePointWindowsReturnTheDataAndTheirErrors) {
    const std::vector<double> x{1, 2, 4}, y{5, -1, 3}, sig{0.5, 2, 1};
    std::vector<double> ys(3), es(3);
    // With nn = 0 each window holds one point, so the fit is that point and its own error.
    smoerr(0, x, y, sig, ys, es);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(ys[i], y[i]);
        EXPECT_DOUBLE_EQ(es[i], sig[i]);
    }
}

TEST(Smoerr, SpreadScalesWithTheErrors) {
    const int n = 30;
    std::vector<double> x(n), y(n), sig(n), ys1(n), es1(n), ys2(n), es2(n);
    for (int i = 0; i < n; ++i) {
        x[i] = i;
        y[i] = std::sin(0.3 * i) + 0.1 * ((i * 7) % 3);
        sig[i] = 0.2 + 0.01 * i;
    }
    smoerr(4, x, y, sig, ys1, es1);
    // Doubling every sigma scales all weights 1/sigma^2 by 1/4, which leaves the weighted fit
    // unchanged and doubles the propagated errors.
    for (double& v : sig) v *= 2.0;
    smoerr(4, x, y, sig, ys2, es2);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(ys2[i], ys1[i], 1e-12);
        EXPECT_NEAR(es2[i], 2.0 * es1[i], 1e-12);
    }
}

TEST(Smoerr, EqualAbscissaeGiveTheWeightedMean) {
    const std::vector<double> x(5, 0.2), y{1, 2, 3, 4, 5}, sig{1, 1, 2, 2, 1};
    std::vector<double> ys(5), es(5);
    // With all abscissae equal only a constant can be fitted. The weights 1/sigma^2 are 1, 1,
    // 0.25, 0.25 and 1, summing to 3.5, so the weighted mean is 9.75 / 3.5 ≈ 2.786 and its error 1
    // / sqrt(3.5).
    smoerr(2, x, y, sig, ys, es);
    const double weights = 1 + 1 + 0.25 + 0.25 + 1;
    const double mean = (1 + 2 + 0.75 + 1 + 5) / weights;
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(ys[i], mean, 1e-14);
        EXPECT_NEAR(es[i], 1.0 / std::sqrt(weights), 1e-14);
    }
}

TEST(Smoerr, TooManyNeighboursAreReducedWithOneWarning) {
    const int n = 600;
    std::vector<double> x(n), y(n), sig(n, 1.0), ys(n), es(n), ys256(n), es256(n);
    for (int i = 0; i < n; ++i) {
        x[i] = 0.001 * (i + 1);
        y[i] = std::log(1.0 + 100.0 * x[i]) + ((i % 3) - 1) * 0.01;
    }
    testing::internal::CaptureStdout();
    // 300 neighbours would need 601 points, more than the 600 given, yet the call succeeds: the
    // count is reduced to 256 with a single warning line.
    smoerr(300, x, y, sig, ys, es);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " SMOERR -W- Number of neighbours reduced to 256\n");
    testing::internal::CaptureStdout();
    smoerr(256, x, y, sig, ys256, es256);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The reduced call must match a direct call with 256 neighbours bit for bit.
    EXPECT_EQ(ys, ys256);
    EXPECT_EQ(es, es256);
}

TEST(Smoerr, RefusesWindowsLongerThanTheCurveAndMismatchedArrays) {
    std::vector<double> x{1, 2, 3, 4}, y(4, 1.0), sig(4, 1.0), ys(4), es(4);
    // nn = 2 needs 5 points, but only 4 are given.
    EXPECT_THROW(smoerr(2, x, y, sig, ys, es), std::invalid_argument);
    EXPECT_THROW(smoerr(-1, x, y, sig, ys, es), std::invalid_argument);
    std::vector<double> short_ys(3);
    EXPECT_THROW(smoerr(1, x, y, sig, short_ys, es), std::invalid_argument);
    std::vector<double> none;
    // Even a one-point window is refused on empty arrays.
    EXPECT_THROW(smoerr(0, none, none, none, none, none), std::invalid_argument);
}

// ---- coefer, polyval, dispers ----

Eigen::Matrix4d full(const numerics::CubicCovariance& cov) { return Eigen::Map<const Eigen::Matrix4d>(cov.data()); }

TEST(Coefer, RecoversAWeightedCubicAndItsCovariance) {
    const int nn = 3, centre = 4;
    // t holds the 2nn + 1 abscissae of the window in order, not of the whole curve.
    const std::vector<double> t{-0.5, -0.3, -0.2, 0.0, 0.1, 0.3, 0.5};
    // Points outside the window (indices 1 to 7 around centre 4) hold 99, so reading past the
    // window would spoil the exact fit.
    std::vector<double> y(9, 99.0), sig(9, 1.0);
    // Coefficients run from the cubic term down to the constant, the order polyval uses.
    const numerics::Cubic truth{2.0, -1.0, 0.5, 3.0};
    for (int j = 0; j < 7; ++j) {
        y[centre - nn + j] = polyval(t[j], truth);
        sig[centre - nn + j] = 0.5 + 0.25 * j;
    }
    const numerics::CubicFit fit = coefer(nn, centre, t, y, sig);
    for (int p = 0; p < 4; ++p) EXPECT_NEAR(fit.c[p], truth[p], 1e-10);

    // The covariance is the inverse of the normal matrix.
    Eigen::Matrix4d normal = Eigen::Matrix4d::Zero();
    for (int j = 0; j < 7; ++j) {
        // The design row (t^3, t^2, t, 1) uses the same coefficient order.
        const Eigen::Vector4d v(t[j] * t[j] * t[j], t[j] * t[j], t[j], 1.0);
        const double s = sig[centre - nn + j];
        // Each point enters with weight 1 / sigma^2.
        normal += v * v.transpose() / (s * s);
    }
    EXPECT_LT((full(fit.cov) * normal - Eigen::Matrix4d::Identity()).norm(), 1e-10);
    // Exact symmetry is required, not just agreement within rounding.
    EXPECT_EQ(full(fit.cov), full(fit.cov).transpose());
}

TEST(Coefer, ZeroWeightsGiveAZeroFitInsteadOfFailing) {
    const std::vector<double> t{-0.5, -0.25, 0, 0.25, 0.5};
    const std::vector<double> y{1, 2, 3, 4, 5};
    // Infinite errors give zero weights and so a zero normal matrix; the fit returns zeros rather
    // than NaN or an exception.
    const std::vector<double> sig(5, std::numeric_limits<double>::infinity());
    const numerics::CubicFit fit = coefer(2, 2, t, y, sig);
    for (double v : fit.c) EXPECT_EQ(v, 0.0);
    for (double v : fit.cov) EXPECT_EQ(v, 0.0);
}

TEST(Coefer, RefusesWindowsOutsideTheArrays) {
    const std::vector<double> t(5, 0.0), y(5, 1.0), sig(5, 1.0);
    // Centre 1 with two neighbours would need index −1, and centre 3 would need index 5 of a
    // 5-point array. With three neighbours, t is also shorter than the 7 abscissae a window needs.
    EXPECT_THROW(coefer(2, 1, t, y, sig), std::invalid_argument);
    EXPECT_THROW(coefer(2, 3, t, y, sig), std::invalid_argument);
    EXPECT_THROW(coefer(3, 3, t, y, sig), std::invalid_argument);  // t too short as well
    EXPECT_NO_THROW(coefer(2, 2, t, y, sig));
}

TEST(Polyval, TableOfValues) {
    const numerics::Cubic c{1, 2, 3, 4};
    struct Case {
        double t, value;
    };
    // For c = (1, 2, 3, 4) at t = 2: 8 + 8 + 6 + 4 = 26, confirming that the highest power comes
    // first.
    for (const Case& k : {Case{0, 4}, Case{2, 26}, Case{-1, 2}, Case{0.5, 6.125}}) EXPECT_DOUBLE_EQ(polyval(k.t, c), k.value);
}

TEST(Dispers, QuadraticFormOfThePowers) {
    numerics::CubicCovariance identity{};
    // Entry (p, q) of the covariance sits at p + 4q, and the spread is sqrt(v^T C v) with v =
    // (t^3, t^2, t, 1).
    for (int p = 0; p < 4; ++p) identity[p + 4 * p] = 1.0;
    EXPECT_DOUBLE_EQ(dispers(2.0, identity), std::sqrt(85.0));  // v = (8, 4, 2, 1)
    EXPECT_DOUBLE_EQ(dispers(0.0, identity), 1.0);

    numerics::CubicCovariance constant_only{};
    constant_only[15] = 9.0;
    // Only the constant's variance 9 is nonzero, so the spread is 3 at any t.
    EXPECT_DOUBLE_EQ(dispers(0.7, constant_only), 3.0);

    numerics::CubicCovariance correlated{};
    correlated[14] = correlated[11] = -0.5;  // between t and 1
    // Indices 10 and 15 hold the variances of the t and constant coefficients, and 11 and 14 their
    // covariance.
    correlated[10] = correlated[15] = 1.0;
    EXPECT_DOUBLE_EQ(dispers(1.0, correlated), 1.0);  // 1 + 1 - 2 * 0.5
}

// ---- packed triangular matrices ----

// Fills a full symmetric (or lower-triangular) matrix from packed storage.
Eigen::MatrixXd unpack(const std::vector<double>& packed, int m, bool symmetric) {
    Eigen::MatrixXd full = Eigen::MatrixXd::Zero(m, m);
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c <= r; ++c) {
            // Reads the lower triangle row by row and, for a symmetric matrix, mirrors each entry
            // above the diagonal.
            full(r, c) = packed[packed_index(r, c)];
            if (symmetric) full(c, r) = full(r, c);
        }
    }
    return full;
}

std::vector<double> pack(const Eigen::MatrixXd& full) {
    const int m = static_cast<int>(full.rows());
    std::vector<double> packed(packed_size(m));
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c <= r; ++c) packed[packed_index(r, c)] = full(r, c);
    }
    return packed;
}

TEST(PackedStorage, LowerTriangleByRows) {
    // The indices fit r(r + 1)/2 + c: row 3 starts at 6, so (3, 2) is 8, and order 4 takes 10
    // entries.
    EXPECT_EQ(packed_size(4), 10u);
    EXPECT_EQ(packed_index(0, 0), 0u);
    EXPECT_EQ(packed_index(1, 0), 1u);
    EXPECT_EQ(packed_index(1, 1), 2u);
    EXPECT_EQ(packed_index(3, 2), 8u);
    EXPECT_EQ(packed_index(3, 3), 9u);
}

TEST(Trchlu, KnownFactor) {
    // The packed rows 4 | 2 5 | 2 3 6 give A = [[4,2,2],[2,5,3],[2,3,6]], and L =
    // [[2],[1,2],[1,1,2]] satisfies L L^T = A, for example 1 + 1 + 4 = 6 in the last place.
    const std::vector<double> a{4, 2, 5, 2, 3, 6};
    std::vector<double> l(6);
    trchlu(a, l, 3);
    EXPECT_EQ(l, (std::vector<double>{2, 1, 2, 1, 1, 2}));
}

TEST(TriangularRoutines, RandomPositiveDefiniteMatrices) {
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> element(-1.0, 1.0);
    for (int m = 1; m <= 8; ++m) {
        Eigen::MatrixXd g(m, m);
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) g(r, c) = element(generator);
        }
        const Eigen::MatrixXd a = g * g.transpose() + 0.5 * Eigen::MatrixXd::Identity(m, m);
        const std::vector<double> packed_a = pack(a);
        const Eigen::MatrixXd identity = Eigen::MatrixXd::Identity(m, m);

        std::vector<double> l(packed_size(m));
        trchlu(packed_a, l, m);
        const Eigen::MatrixXd lower = unpack(l, m, false);
        EXPECT_LT((lower * lower.transpose() - a).norm(), 1e-12) << "m = " << m;

        std::vector<double> l_inverse(packed_size(m));
        trinv(l, l_inverse, m);
        EXPECT_LT((lower * unpack(l_inverse, m, false) - identity).norm(), 1e-10) << "m = " << m;

        std::vector<double> in_place = packed_a;
        // Passing one vector as both input and output must give bit-identical results, so the
        // routines can work in place.
        trchlu(in_place, in_place, m);
        EXPECT_EQ(in_place, l);
        trinv(in_place, in_place, m);
        EXPECT_EQ(in_place, l_inverse);

        std::vector<double> a_inverse(packed_size(m));
        trsinv(packed_a, a_inverse, m);
        // trsinv returns the inverse of the symmetric matrix itself, packed, so it is unpacked
        // symmetrically.
        EXPECT_LT((a * unpack(a_inverse, m, true) - identity).norm(), 1e-10) << "m = " << m;

        in_place = packed_a;
        trsinv(in_place, in_place, m);
        EXPECT_EQ(in_place, a_inverse);
    }
}

TEST(TriangularRoutines, ZeroPivotsGiveZeroRowsAndColumns) {
    // diag(4, 0, 9)
    const std::vector<double> a{4, 0, 0, 0, 0, 9};
    std::vector<double> l(6), c(6), b(6);
    // The zero pivot leaves its row and column of the factor at zero instead of dividing by zero.
    // The inverses put 1/2, 1/3 and 1/4, 1/9 on the remaining diagonal places.
    trchlu(a, l, 3);
    EXPECT_EQ(l, (std::vector<double>{2, 0, 0, 0, 0, 3}));
    trinv(l, c, 3);
    EXPECT_EQ(c, (std::vector<double>{0.5, 0, 0, 0, 0, 1.0 / 3.0}));
    trsinv(a, b, 3);
    EXPECT_EQ(b, (std::vector<double>{0.25, 0, 0, 0, 0, 1.0 / 9.0}));
}

TEST(TriangularRoutines, IndefiniteMatrixGivesZeroColumnNotNaN) {
    const std::vector<double> a{1, 2, 1};  // [[1, 2], [2, 1]]
    std::vector<double> l(3), b(3);
    // Here l22^2 = 1 − 2^2 = −3, so no real square root exists. The factor keeps 0 there, and
    // trsinv still returns finite numbers.
    trchlu(a, l, 2);
    EXPECT_EQ(l, (std::vector<double>{1, 2, 0}));
    trsinv(a, b, 2);
    for (double v : b) EXPECT_TRUE(std::isfinite(v));
}

TEST(Trinv, NonPositiveDiagonalGivesZeroColumn) {
    const std::vector<double> l{-2, 1, 4};  // [[-2, 0], [1, 4]]
    std::vector<double> c(3);
    trinv(l, c, 2);
    // The negative pivot −2 zeroes its whole column, including the off-diagonal entry, while the
    // pivot 4 still gives 0.25.
    EXPECT_EQ(c, (std::vector<double>{0, 0, 0.25}));
}

TEST(TriangularRoutines, RefuseArraysTooShortForTheOrder) {
    std::vector<double> five(5), six(6);
    // Order 3 needs 6 packed entries, so a 5-entry input or output is refused.
    EXPECT_THROW(trchlu(five, six, 3), std::invalid_argument);
    EXPECT_THROW(trchlu(six, five, 3), std::invalid_argument);
    EXPECT_THROW(trinv(five, six, 3), std::invalid_argument);
    EXPECT_THROW(trsinv(six, five, 3), std::invalid_argument);
    EXPECT_THROW(trchlu(six, six, -1), std::invalid_argument);
}

// ---- joipts ----

struct JoinCase {
    // group is the number of points averaged per output point, and count is the number of points
    // that result.
    int n, nmax, group, count;
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.n << " points, at most " << c.nmax; }

class JoiptsCounts : public testing::TestWithParam<JoinCase> {};

TEST_P(JoiptsCounts, GroupsConsecutivePoints) {
    const JoinCase& c = GetParam();
    std::vector<double> s(c.n), intensity(c.n), err(c.n);
    for (int i = 0; i < c.n; ++i) {
        s[i] = 0.001 * (i + 1);
        intensity[i] = 10.0 * (i + 1);
        // Errors cycle through 0.5, 1.5, 2.5 and 3.5, so groups combine unequal errors.
        err[i] = 0.5 + (i % 4);
    }
    testing::internal::CaptureStdout();
    const numerics::JoinedCurve joined = joipts(s, intensity, err, c.nmax);
    const std::string console = testing::internal::GetCapturedStdout();

    ASSERT_EQ(static_cast<int>(joined.s.size()), c.count);
    ASSERT_EQ(joined.intensity.size(), joined.s.size());
    ASSERT_EQ(joined.err.size(), joined.s.size());
    EXPECT_LE(c.count, c.nmax);
    for (int k = 0; k < c.count; ++k) {
        const int first = k * c.group;
        // The last group may hold fewer points, so only the points that exist are averaged.
        const int last = std::min(first + c.group, c.n);
        double s_sum = 0, i_sum = 0, e2_sum = 0;
        for (int i = first; i < last; ++i) {
            s_sum += s[i];
            i_sum += intensity[i];
            e2_sum += err[i] * err[i];
        }
        const int m = last - first;
        EXPECT_DOUBLE_EQ(joined.s[k], s_sum / m);
        EXPECT_DOUBLE_EQ(joined.intensity[k], i_sum / m);
        // The error of a mean is sqrt(sum of err^2) divided by the group size.
        EXPECT_DOUBLE_EQ(joined.err[k], std::sqrt(e2_sum) / m);
    }
    if (c.group == 1) {
        EXPECT_EQ(joined.s, s);
        EXPECT_EQ(console, "");
    } else {
        char expected[64];
        // With grouping, exactly one line reports the group size, right-aligned in four columns.
        std::snprintf(expected, sizeof expected, " %4d successive data points joined\n", c.group);
        EXPECT_EQ(console, expected);
    }
}

// Each row has the smallest group for which ceil(n / group) ≤ nmax: 1025 points with nmax 512 need
// groups of 3, because groups of 2 would give 513.
INSTANTIATE_TEST_SUITE_P(Table, JoiptsCounts,
                         testing::Values(JoinCase{1000, 512, 2, 500}, JoinCase{1025, 512, 3, 342},
                                         JoinCase{512, 512, 1, 512}, JoinCase{0, 512, 1, 0}, JoinCase{1, 1, 1, 1},
                                         JoinCase{2, 1, 2, 1}, JoinCase{3, 2, 2, 2}, JoinCase{5, 2, 3, 2},
                                         JoinCase{5000, 256, 20, 250}, JoinCase{5000, 512, 10, 500}),
                         [](const testing::TestParamInfo<JoinCase>& info) {
                             // Test names must be unique identifiers, and no two rows share the
                             // same n and nmax.
                             return std::to_string(info.param.n) + "_points_at_most_" + std::to_string(info.param.nmax);
                         });

TEST(Joipts, LastGroupOfTheUnevenCaseAveragesTwoPoints) {
    std::vector<double> s(1025), intensity(1025), err(1025, 1.0);
    // 1025 = 341 × 3 + 2, so the last group averages points 1023 and 1024: s is 1023.5, intensity
    // 2047 and error sqrt(1 + 1) / 2.
    for (int i = 0; i < 1025; ++i) {
        s[i] = i;
        intensity[i] = 2.0 * i;
    }
    testing::internal::CaptureStdout();
    const numerics::JoinedCurve joined = joipts(s, intensity, err, 512);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(joined.s.back(), 1023.5);
    EXPECT_EQ(joined.intensity.back(), 2047.0);
    EXPECT_EQ(joined.err.back(), std::sqrt(2.0) / 2.0);
}

TEST(Joipts, ErrorOfTheMean) {
    const std::vector<double> s{1, 2, 3}, intensity{4, 5, 9}, err{0.1, 0.2, 0.2};
    testing::internal::CaptureStdout();
    const numerics::JoinedCurve joined = joipts(s, intensity, err, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "    3 successive data points joined\n");
    ASSERT_EQ(joined.err.size(), 1u);
    // nmax 1 joins all three points: sqrt(0.01 + 0.04 + 0.04) / 3 = 0.3 / 3 = 0.1.
    EXPECT_DOUBLE_EQ(joined.err[0], 0.1);
    EXPECT_DOUBLE_EQ(joined.s[0], 2.0);
    EXPECT_DOUBLE_EQ(joined.intensity[0], 6.0);
}

TEST(Joipts, RefusesBadLimitsAndMismatchedArrays) {
    const std::vector<double> s{1, 2}, intensity{1, 2}, err{1};
    // nmax must be positive, and err must match the other arrays in length.
    EXPECT_THROW(joipts(s, intensity, intensity, 0), std::invalid_argument);
    EXPECT_THROW(joipts(s, intensity, intensity, -5), std::invalid_argument);
    EXPECT_THROW(joipts(s, intensity, err, 10), std::invalid_argument);
}

}  // namespace
