/*
 * Checks two straight-line fits against a closed-form reference. fit either weights each point by
 * 1/sigma^2, or ignores the sigmas and scales its errors by the scatter. linfit takes its values
 * in single precision and picks its weighting by a mode. It also reports a correlation r and may
 * shorten the point count np, which is passed by reference. normal_equations gives the expected
 * intercept, slope, standard errors and chi-square from sums over given weights, and each test
 * compares against it or against exact lines.
 */
#include "numerics/line_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace numerics {
namespace {

// Weighted least squares by the normal equations, the reference for the fits.
struct Reference {
    // a is the intercept, b the slope, siga and sigb their standard errors for the given weights,
    // and chi2 the weighted sum of squared residuals.
    double a, b, siga, sigb, chi2;
};
Reference normal_equations(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& w) {
    double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sw += w[i];
        sx += w[i] * x[i];
        sy += w[i] * y[i];
        sxx += w[i] * x[i] * x[i];
        sxy += w[i] * x[i] * y[i];
    }
    // d is the determinant of the 2x2 normal matrix. It is zero when all x are equal, and then
    // every result below is infinite or NaN.
    const double d = sw * sxx - sx * sx;
    // These are the square roots of the inverse matrix's diagonal, so they are true errors only
    // when w = 1/sigma^2. With unit weights they must still be scaled by the scatter, as the
    // unweighted test does.
    Reference r{(sxx * sy - sx * sxy) / d, (sw * sxy - sx * sy) / d, std::sqrt(sxx / d),
                std::sqrt(sw / d), 0.0};
    for (std::size_t i = 0; i < x.size(); ++i) {
        r.chi2 += w[i] * std::pow(y[i] - r.a - r.b * x[i], 2);
    }
    return r;
}

// Six unevenly spaced points near a rising line with unequal sigmas; the first test expects their
// weighted chi2 to exceed 1.
const std::vector<double> xs{0.0, 1.0, 2.0, 3.0, 4.5, 6.0};
const std::vector<double> ys{1.1, 2.9, 5.2, 6.8, 10.1, 13.2};
const std::vector<double> sigs{0.1, 0.2, 0.1, 0.3, 0.2, 0.5};

TEST(Fit, WeightedAgreesWithNormalEquations) {
    std::vector<double> w;
    for (double s : sigs) w.push_back(1 / (s * s));
    const Reference ref = normal_equations(xs, ys, w);
    const FitResult f = fit(xs, ys, sigs, true);
    EXPECT_NEAR(f.a, ref.a, 1e-12);
    EXPECT_NEAR(f.b, ref.b, 1e-12);
    EXPECT_NEAR(f.siga, ref.siga, 1e-12);
    EXPECT_NEAR(f.sigb, ref.sigb, 1e-12);
    EXPECT_NEAR(f.chi2, ref.chi2, 1e-10);
    EXPECT_GT(f.chi2, 1.0);
}

TEST(Fit, UnweightedScalesTheErrorsByTheScatter) {
    const Reference ref = normal_equations(xs, ys, std::vector<double>(xs.size(), 1.0));
    const FitResult f = fit(xs, ys, {}, false);
    // With unit weights the scatter factor is sqrt(chi2 / (n - 2)); for n = 6 that is sqrt(chi2 /
    // 4), since a and b take two degrees of freedom.
    const double scatter = std::sqrt(ref.chi2 / (xs.size() - 2));
    EXPECT_NEAR(f.a, ref.a, 1e-12);
    EXPECT_NEAR(f.b, ref.b, 1e-12);
    EXPECT_NEAR(f.siga, ref.siga * scatter, 1e-12);
    EXPECT_NEAR(f.sigb, ref.sigb * scatter, 1e-12);
    EXPECT_NEAR(f.chi2, ref.chi2, 1e-12);
    // The standard deviations, when given, do not count.
    const FitResult g = fit(xs, ys, sigs, false);
    EXPECT_EQ(g.b, f.b);
    EXPECT_EQ(g.sigb, f.sigb);
}

TEST(Fit, ExactLine) {
    const std::vector<double> x{-1.0, 0.5, 2.0, 7.0};
    std::vector<double> y;
    for (double v : x) y.push_back(3.0 - 0.25 * v);
    for (bool weighted : {true, false}) {
        const FitResult f = fit(x, y, std::vector<double>(4, 0.01), weighted);
        EXPECT_NEAR(f.a, 3.0, 1e-15);
        EXPECT_NEAR(f.b, -0.25, 1e-15);
        EXPECT_NEAR(f.chi2, 0.0, 1e-25);
    }
    // Weighted standard errors follow from the sig alone.
    const FitResult f = fit(x, y, std::vector<double>(4, 0.01), true);
    // A sig of 0.01 gives the weight 1/0.01^2 = 1e4. With chi2 zero, the weighted errors depend on
    // these weights alone.
    const Reference ref = normal_equations(x, y, std::vector<double>(4, 1e4));
    EXPECT_NEAR(f.sigb, ref.sigb, 1e-15);
}

TEST(Fit, TwoPointsAndDegenerateSets) {
    const FitResult two = fit(std::vector<double>{1.0, 3.0}, std::vector<double>{2.0, 6.0}, {}, false);
    EXPECT_DOUBLE_EQ(two.b, 2.0);
    EXPECT_NEAR(two.a, 0.0, 1e-15);
    // Two points leave n - 2 = 0 degrees of freedom, and fit reports errors of exactly 0 there,
    // whereas linfit further down gives non-finite ones.
    EXPECT_EQ(two.siga, 0.0);
    EXPECT_EQ(two.sigb, 0.0);
    // One point, or two points with equal x, make the determinant zero, and the slope comes out as
    // NaN rather than as an exception.
    EXPECT_TRUE(std::isnan(fit(std::vector<double>{1.0}, std::vector<double>{2.0}, {}, false).b));
    EXPECT_TRUE(std::isnan(
        fit(std::vector<double>{1.0, 1.0}, std::vector<double>{2.0, 3.0}, {}, false).b));
}

TEST(Fit, ArraysThatDoNotBelongTogetherThrow) {
    EXPECT_THROW(fit(xs, std::vector<double>(5), sigs, true), std::invalid_argument);
    EXPECT_THROW(fit(xs, ys, std::vector<double>(5), true), std::invalid_argument);
}

TEST(Linfit, ExactLineInSinglePrecision) {
    // Values exact in single precision: the line comes out exactly.
    const std::vector<double> x{10.0, 9.0, 8.0, 7.0, 6.0};
    const std::vector<double> y{0.0, 0.5, 1.0, 1.5, 2.0};
    int np = 5;
    const LinfitResult f = linfit(x, y, {}, np, 0);
    EXPECT_EQ(np, 5);
    EXPECT_DOUBLE_EQ(f.b, -0.5);
    EXPECT_DOUBLE_EQ(f.a, 5.0);
    EXPECT_NEAR(f.siga, 0.0, 1e-7);
    EXPECT_NEAR(f.sigb, 0.0, 1e-7);
    // A line that falls exactly gives r = -1.
    EXPECT_DOUBLE_EQ(f.r, -1.0);
}

TEST(Linfit, ValuesEnterRoundedToSinglePrecision) {
    const std::vector<double> x{0.0, 1.0, 2.0};
    const std::vector<double> y{0.1, 0.2, 0.3};
    int np = 3;
    const LinfitResult f = linfit(x, y, {}, np, 2);
    // The reference gets the floats of 0.1, 0.2 and 0.3 converted back to double. Exact agreement
    // shows that linfit rounds its inputs before summing.
    const Reference ref = normal_equations(
        x, {double(0.1f), double(0.2f), double(0.3f)}, std::vector<double>(3, 1.0));
    EXPECT_DOUBLE_EQ(f.b, ref.b);
    EXPECT_DOUBLE_EQ(f.a, ref.a);
    EXPECT_NE(f.b, 0.1);
}

TEST(Linfit, ModeZeroAgreesWithTheUnweightedFit) {
    // Values exact in single precision, so both fits see the same numbers.
    const std::vector<double> x{0.0, 1.0, 2.0, 3.0, 4.5, 6.0};
    const std::vector<double> y{1.125, 2.875, 5.25, 6.75, 10.125, 13.25};
    int np = 6;
    const LinfitResult l = linfit(x, y, {}, np, 0);
    const FitResult f = fit(x, y, {}, false);
    EXPECT_NEAR(l.a, f.a, 1e-12);
    EXPECT_NEAR(l.b, f.b, 1e-12);
    EXPECT_NEAR(l.siga, f.siga, 1e-9);
    EXPECT_NEAR(l.sigb, f.sigb, 1e-9);
    EXPECT_GT(l.r, 0.99);
    EXPECT_LT(l.r, 1.0);
}

TEST(Linfit, ModeOneWeightsAndSkipsTinyDeviations) {
    const std::vector<double> x{0.0, 1.0, 2.0, 3.0, 4.0};
    // The last point lies off the line but has a deviation below 0.001: it is left out.
    const std::vector<double> y{1.0, 3.0, 5.0, 7.0, 100.0};
    const std::vector<double> sig{0.5, 0.25, 0.5, 1.0, 0.0009};
    int np = 5;
    const LinfitResult f = linfit(x, y, sig, np, 1);
    EXPECT_NEAR(f.b, 2.0, 1e-12);
    EXPECT_NEAR(f.a, 1.0, 1e-12);
    // No variance factor: the errors come from the sig of the points that count.
    const Reference ref = normal_equations({0, 1, 2, 3}, {1, 3, 5, 7}, {4.0, 16.0, 4.0, 1.0});
    EXPECT_NEAR(f.siga, ref.siga, 1e-12);
    EXPECT_NEAR(f.sigb, ref.sigb, 1e-12);
    // 0.001 itself (in single precision) still counts.
    const std::vector<double> at_limit{0.5, 0.25, 0.5, 1.0, double(0.001f)};
    np = 5;
    // Once counted, the fifth point weighs about 1e6 and pulls the fit toward y = 100, so the
    // slope rises above 2.5.
    EXPECT_GT(linfit(x, y, at_limit, np, 1).b, 2.5);
}

TEST(Linfit, OtherModesWeighEveryPointOnce) {
    const std::vector<double> x{0.0, 1.0, 2.0, 4.0};
    const std::vector<double> y{1.0, 2.0, 2.0, 5.0};
    const Reference ref = normal_equations(x, y, std::vector<double>(4, 1.0));
    for (int mode : {2, -1}) {
        int np = 4;
        const LinfitResult f = linfit(x, y, {}, np, mode);
        EXPECT_NEAR(f.b, ref.b, 1e-12);
        // With unit weights and no scaling, sigb equals the reference's sqrt(sw/d) however far the
        // points lie off the line.
        EXPECT_NEAR(f.sigb, ref.sigb, 1e-12);  // variance factor 1
    }
}

TEST(Linfit, MoreThan2048PointsAreCutWithOneWarning) {
    // The points beyond 2048 lie far off the line and must not count.
    std::vector<double> x(3000), y(3000);
    for (int i = 0; i < 3000; ++i) {
        x[i] = i;
        // Points from index 2048 on sit at -1e6, so any of them entering the sums would move the
        // slope far from 0.5.
        y[i] = i < 2048 ? 2.0 + 0.5 * i : -1e6;
    }
    int np = 3000;
    testing::internal::CaptureStdout();
    const LinfitResult f = linfit(x, y, {}, np, 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "  -- W - Linfit: number of point was reduced\n");
    // np is written back, so the caller learns how many points were used.
    EXPECT_EQ(np, linfit_max_points);
    EXPECT_NEAR(f.b, 0.5, 1e-9);
    EXPECT_NEAR(f.a, 2.0, 1e-6);
}

TEST(Linfit, DegenerateSetsAreNotFinite) {
    int np = 2;
    const LinfitResult two = linfit(std::vector<double>{1.0, 2.0}, std::vector<double>{1.0, 3.0}, {},
                                    np, 0);
    EXPECT_DOUBLE_EQ(two.b, 2.0);
    // With two points the scatter has no degrees of freedom, and sigb is not finite.
    EXPECT_FALSE(std::isfinite(two.sigb));  // no scatter from two points
    np = 3;
    const LinfitResult equal = linfit(std::vector<double>(3, 1.0), std::vector<double>{1, 2, 3}, {},
                                      np, 0);
    EXPECT_FALSE(std::isfinite(equal.b));
}

TEST(Linfit, TooFewValuesThrow) {
    int np = 4;
    EXPECT_THROW(linfit(std::vector<double>(3), std::vector<double>(4), {}, np, 0),
                 std::invalid_argument);
    EXPECT_THROW(linfit(std::vector<double>(4), std::vector<double>(4), std::vector<double>(3), np, 1),
                 std::invalid_argument);
    // A negative np is rejected with the same exception as arrays shorter than np.
    np = -1;
    EXPECT_THROW(linfit(std::vector<double>(4), std::vector<double>(4), {}, np, 0),
                 std::invalid_argument);
}

}  // namespace
}  // namespace numerics
