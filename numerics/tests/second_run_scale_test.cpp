/*
 * Checks clsq, which fits one set of coefficients p to two runs of data and returns a factor on
 * the second run, and svdedit, which solves a small square system through its singular values and
 * drops those below a relative cut. run_clsq sizes the n-by-n work arrays and p, then returns the
 * factor together with p. one_column_coef gives the exact answer for a single column, so the
 * per-point weights can be checked to rounding. rotated builds symmetric 2-by-2 systems whose
 * singular vectors are known, for the svdedit cases.
 */
#include "numerics/second_run_scale.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "kernel_test_tables.hpp"
#include "numerics/design_matrix.hpp"
#include "numerics/numerical_helpers.hpp"

namespace numerics {
namespace {

// Singular values below 1e-6 of the largest, at single precision, are left out.
const double cut = static_cast<double>(1.0e-6f);

// Result of one clsq call: the factor on run 2 and the n fitted coefficients.
struct Fit {
    double coef;
    std::vector<double> p;
};

Fit run_clsq(int n1, const std::vector<double>& s, const std::vector<double>& intensity,
             const std::vector<double>& err, const std::vector<double>& k, int n) {
    // g and v are n-by-n work arrays handed to clsq; only coef and p are checked afterwards.
    std::vector<double> g(static_cast<std::size_t>(n) * n);
    std::vector<double> v(static_cast<std::size_t>(n) * n);
    Fit fit{0.0, std::vector<double>(n)};
    fit.coef = clsq(n1, s, intensity, err, k, n, g, v, fit.p);
    return fit;
}

TEST(Clsq, RecoversTheScaleBetweenTwoRunsOfOneDistribution) {
    // The sphere of radius 50 on 101 knots, run 1 over s = 0.005 .. 0.15 and run 2 over
    // s = 0.05 .. 0.3, both made through the design matrix, run 2 divided by 2.5.
    const double radius = 50.0;
    const double dmax = 2 * radius;
    const int nr = 101;
    const int n1 = 60;
    // Run 2 starts at 0.05 and run 1 ends at 0.15, so the two runs overlap over s = 0.05 .. 0.15;
    // there are 140 points in all.
    const int points = n1 + 80;
    std::vector<double> r(nr);
    for (int j = 0; j < nr; ++j) r[j] = j * dmax / (nr - 1);
    std::vector<double> s(points);
    for (int i = 0; i < n1; ++i) s[i] = 0.005 + i * (0.15 - 0.005) / (n1 - 1);
    for (int i = n1; i < points; ++i) s[i] = 0.05 + (i - n1) * (0.3 - 0.05) / (points - n1 - 1);

    const EndConditions zero{2, 2};
    // With both ends held at zero, the 101 knots leave 99 columns, one for each of r[1] .. r[99].
    // This is why free_knots skips r[0] and p0 reads r[j + 1].
    const int n = column_count(nr, zero);
    const BasisFunctionTable form = test::make_table(
        [](double x) { return static_cast<double>(12.5664f) * sinxx(x); }, 0.3 * dmax);
    std::vector<double> k(static_cast<std::size_t>(points) * n);
    const auto free_knots = std::span<const double>(r).subspan(1);
    // Called once for each run, with the run number as an argument, so that both runs' rows of k
    // are filled.
    pticrk(k, free_knots, s, n, n1, 1, form, zero);
    pticrk(k, free_knots, s, n, n1, 2, form, zero);
    std::vector<double> p0(n);
    for (int j = 0; j < n; ++j) {
        const double u = r[j + 1] / radius;
        p0[j] = r[j + 1] * r[j + 1] * (1 - 0.75 * u + u * u * u / 16);
    }
    std::vector<double> intensity(points);
    pticr3(k, p0, intensity);
    // Only run 2 is divided, so the factor that puts run 2 back onto the model k p0 is 2.5.
    for (int i = n1; i < points; ++i) intensity[i] /= 2.5;
    const std::vector<double> err(points, 1.0);

    // The data come exactly from the model, so the tolerance is one part in a million of 2.5.
    EXPECT_NEAR(run_clsq(n1, s, intensity, err, k, n).coef, 2.5, 2.5e-6);
}

// COEF of a one-column fit from the closed form of the normal equations.
double one_column_coef(const std::vector<double>& e, const std::vector<double>& intensity,
                       const std::vector<double>& k, int n1) {
    // The closed form minimises the sum over run 1 of e (I - k p)^2 plus the sum over run 2 of e
    // (coef I - k p)^2. Setting the coef derivative to zero gives coef = c p / scale. Setting the
    // p derivative to zero gives g p = b + coef c. Substituting one into the other gives p = b /
    // (g - c^2 / scale).
    double b = 0.0;
    double c = 0.0;
    double scale = 0.0;
    double g = 0.0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        g += e[i] * k[i] * k[i];
        if (static_cast<int>(i) < n1) {
            b += e[i] * intensity[i] * k[i];
        } else {
            c += e[i] * intensity[i] * k[i];
            scale += e[i] * intensity[i] * intensity[i];
        }
    }
    const double p = b / (g - c * c / scale);
    return c * p / scale;
}

TEST(Clsq, EachPointWeighsItsLeftIntervalOverItsVarianceAndRunEndsHalf) {
    // Run 1 unequally spaced, run 2 with errors of its own; the data are not consistent, so
    // COEF depends on every weight.
    const std::vector<double> s{0.0, 0.1, 0.3, 0.6, 0.15, 0.35, 0.45};
    const std::vector<double> err{1.0, 2.0, 0.5, 1.0, 0.25, 1.0, 2.0};
    const std::vector<double> intensity{5.0, 4.0, 2.5, 1.0, 1.6, 0.9, 0.7};
    const std::vector<double> k{1.0, 0.9, 0.6, 0.3, 0.8, 0.5, 0.4};
    // e is interval over err squared. In run 1, at s = 0, 0.1, 0.3, 0.6, the first point takes the
    // 0.1 to its right halved, the inner points their left intervals 0.1 and 0.2, and the last its
    // left 0.3 halved. Run 2, at 0.15, 0.35, 0.45, gives 0.2 halved, then 0.2, then 0.1 halved.
    // For example, the first point of run 2 gives 0.2 * 0.5 / 0.25^2.
    const std::vector<double> e{0.1 * 0.5 / 1.0,    0.1 / 4.0, 0.2 / 0.25,     0.3 / 1.0 * 0.5,
                                0.2 * 0.5 / 0.0625, 0.2 / 1.0, 0.1 / 4.0 * 0.5};
    // n = 1 makes k a single column of 7 values, so one_column_coef's closed form applies.
    const Fit fit = run_clsq(4, s, intensity, err, k, 1);
    EXPECT_NEAR(fit.coef, one_column_coef(e, intensity, k, 4), 1e-13);
}

TEST(Clsq, EquallySpacedPointsWithUnitErrorsWeighByTheTrapezoidRule) {
    const std::vector<double> s{0.0, 0.1, 0.2, 0.3, 0.05, 0.15, 0.25};
    const std::vector<double> err(7, 1.0);
    const std::vector<double> intensity{5.0, 4.0, 2.5, 1.0, 1.6, 0.9, 0.7};
    const std::vector<double> k{1.0, 0.9, 0.6, 0.3, 0.8, 0.5, 0.4};
    // With spacing 0.1 and unit errors, the rule gives 0.05 at each run end and 0.1 inside: the
    // trapezoid weights of each run.
    const std::vector<double> e{0.05, 0.1, 0.1, 0.05, 0.05, 0.1, 0.05};
    EXPECT_NEAR(run_clsq(4, s, intensity, err, k, 1).coef, one_column_coef(e, intensity, k, 4),
                1e-13);
}

TEST(Clsq, RankDeficientSystemStillGivesTheScale) {
    // Two equal columns: only p(0) + p(1) is determined, and the truncation drops the rest.
    const std::vector<double> s{0.0, 0.1, 0.2, 0.05, 0.15, 0.25};
    const std::vector<double> err(6, 1.0);
    const std::vector<double> column{1.0, 0.8, 0.5, 0.9, 0.6, 0.4};
    std::vector<double> k = column;
    // k holds the same 6-value column twice, one column after the other, so the two coefficients
    // are interchangeable.
    k.insert(k.end(), column.begin(), column.end());
    std::vector<double> intensity(6);
    // Run 1 is 3 times the column and run 2 is that divided by 0.4, so the factor is 0.4 and the
    // coefficients sum to 3.
    for (int i = 0; i < 6; ++i) intensity[i] = 3.0 * column[i] / (i < 3 ? 1.0 : 0.4);
    const Fit fit = run_clsq(3, s, intensity, err, k, 2);
    ASSERT_TRUE(std::isfinite(fit.coef));
    EXPECT_NEAR(fit.coef, 0.4, 1e-12);
    EXPECT_NEAR(fit.p[0] + fit.p[1], 3.0, 1e-12);
    // Dropping the zero singular value leaves the equal split p(0) = p(1) = 1.5 rather than any
    // other pair that sums to 3.
    EXPECT_NEAR(fit.p[0], fit.p[1], 1e-12);
}

TEST(Clsq, AllZeroSecondRunLeavesTheScaleAtOne) {
    const std::vector<double> s{0.0, 0.1, 0.2, 0.05, 0.15};
    const std::vector<double> err(5, 1.0);
    const std::vector<double> k{1.0, 0.8, 0.5, 0.9, 0.6};
    const std::vector<double> intensity{2.0, 1.6, 1.0, 0.0, 0.0};
    const Fit fit = run_clsq(3, s, intensity, err, k, 1);
    // With run 2 all zero there is nothing to scale, and the factor comes back exactly 1.
    EXPECT_EQ(fit.coef, 1.0);
    // p fits run 1 (2 k) and the zeros of run 2, with weights 0.05, 0.1, 0.05 | 0.05, 0.05.
    const double fitted = (0.05 * 2.0 + 0.1 * 1.6 * 0.8 + 0.05 * 1.0 * 0.5) /
                          (0.05 + 0.1 * 0.64 + 0.05 * 0.25 + 0.05 * 0.81 + 0.05 * 0.36);
    // With the factor at 1, run 2 adds only e k^2 to the denominator, so p is the weighted ratio
    // written out above.
    EXPECT_NEAR(fit.p[0], fitted, 1e-12);
}

TEST(Clsq, RunsOfFewerThanTwoPointsAndShortArraysThrow) {
    const std::vector<double> s{0.0, 0.1, 0.2, 0.05, 0.15};
    const std::vector<double> values(5, 1.0);
    // In order, the calls have: a run 1 of one point; a run 2 of one point (n1 = 4 of 5); k of 5
    // values for 2 columns over 5 points; an intensity of 4 values; and no columns.
    EXPECT_THROW(run_clsq(1, s, values, values, values, 1), std::invalid_argument);
    EXPECT_THROW(run_clsq(4, s, values, values, values, 1), std::invalid_argument);
    EXPECT_THROW(run_clsq(3, s, values, values, values, 2), std::invalid_argument);
    EXPECT_THROW(run_clsq(3, s, std::vector<double>(4), values, values, 1), std::invalid_argument);
    EXPECT_THROW(run_clsq(3, s, values, values, values, 0), std::invalid_argument);
}

// a = R diag(values) R^T with R a rotation by 30 degrees: singular vectors not aligned with
// the axes.
struct Rotated {
    // a is symmetric, so its storage order does not affect the cases.
    std::vector<double> a;
    std::vector<double> first;   // singular vector of values[0]
    std::vector<double> second;  // singular vector of values[1]
};

// With c = cos 30 degrees and s = sin 30 degrees, the vector (c, s) carries largest and (-s, c)
// carries smallest.
Rotated rotated(double largest, double smallest) {
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    return {{largest * c * c + smallest * s * s, (largest - smallest) * c * s,
             (largest - smallest) * c * s, largest * s * s + smallest * c * c},
            {c, s},
            {-s, c}};
}

TEST(Svdedit, SolvesAWellConditionedSystem) {
    const Rotated system = rotated(4.0, 0.5);
    std::vector<double> a = system.a;
    std::vector<double> w(2);
    std::vector<double> v(4);
    // b = a (1, 2).
    const std::vector<double> b{a[0] + 2 * a[2], a[1] + 2 * a[3]};
    std::vector<double> x(2);
    svdedit(2, a, w, v, b, x);
    EXPECT_NEAR(x[0], 1.0, 1e-14);
    EXPECT_NEAR(x[1], 2.0, 1e-14);
}

TEST(Svdedit, SingularValuesBelowTheCutAreLeftOut) {
    // 1e-7 is below cut times the largest value 1, about 1e-6, so the second singular value is
    // removed.
    const Rotated system = rotated(1.0, 1e-7);
    std::vector<double> a = system.a;
    std::vector<double> w(2);
    std::vector<double> v(4);
    // b along both singular vectors: only the first one's part is solved for.
    std::vector<double> b{system.first[0] + system.second[0], system.first[1] + system.second[1]};
    // b is both the right side and the solution, so the solve has to give the right answer when
    // the two alias.
    svdedit(2, a, w, v, b, b);
    EXPECT_NEAR(w[0], 1.0, 1e-14);
    // A dropped singular value comes back as an exact zero in w.
    EXPECT_EQ(w[1], 0.0);
    EXPECT_NEAR(b[0], system.first[0], 1e-9);
    EXPECT_NEAR(b[1], system.first[1], 1e-9);
}

TEST(Svdedit, ValueExactlyAtTheCutIsKeptAndJustBelowIsDropped) {
    for (const bool below : {false, true}) {
        SCOPED_TRACE(below ? "below" : "at");
        // The cut is relative to the largest value 2, so the threshold is 2 * cut. A value equal
        // to it is kept; the next double below it is dropped.
        const double small = below ? std::nextafter(2 * cut, 0.0) : 2 * cut;
        std::vector<double> a{2.0, 0.0, 0.0, small};
        std::vector<double> w(2);
        std::vector<double> v(4);
        std::vector<double> x(2);
        svdedit(2, a, w, v, std::vector<double>{2.0, small}, x);
        EXPECT_NEAR(x[0], 1.0, 1e-15);
        // If the value is kept, small * x = small gives 1; if it is dropped, x[1] is 0.
        EXPECT_NEAR(x[1], below ? 0.0 : 1.0, 1e-9);
    }
}

TEST(Svdedit, SingleUnknownComparesWithItsOwnThreshold) {
    std::vector<double> w(1);
    std::vector<double> v(1);
    std::vector<double> x(1);
    std::vector<double> a{4.0};
    // With one unknown, the largest value is the value itself, and 4 x = 8 gives 2.
    svdedit(1, a, w, v, std::vector<double>{8.0}, x);
    EXPECT_DOUBLE_EQ(x[0], 2.0);
    a = {0.0};
    // A zero value is dropped rather than divided by, leaving x at 0; w and v are reused from the
    // first call.
    svdedit(1, a, w, v, std::vector<double>{8.0}, x);
    EXPECT_EQ(x[0], 0.0);
}

}  // namespace
}  // namespace numerics
