#include "numerics/guinier.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "numerics/gammq.hpp"
#include "numerics/line_fit.hpp"

namespace numerics {
namespace {

struct Curve {
    std::vector<double> s, intensity, error;
};

// n points s = step, 2 step, ... of ln(s^k I) = ln c - b s^2 with relative errors.
Curve guinier_curve(int n, double step, double b, int k = 0, double c = 1.0,
                    double relative_error = 0.01) {
    Curve curve;
    for (int i = 1; i <= n; ++i) {
        const double s = step * i;
        const double intensity = c * std::exp(-b * s * s) / std::pow(s, k);
        curve.s.push_back(s);
        curve.intensity.push_back(intensity);
        curve.error.push_back(relative_error * intensity);
    }
    return curve;
}

GuinierEstimate estimate(const Curve& c, int& nrg, int type = 0) {
    return estrg(c.s, c.intensity, c.error, nrg, type);
}

// Runs the estimate and returns what it printed on the console.
std::string printed_by(const Curve& c, int& nrg, int type, GuinierEstimate& result) {
    testing::internal::CaptureStdout();
    result = estimate(c, nrg, type);
    return testing::internal::GetCapturedStdout();
}

void expect_failure(const GuinierEstimate& e) {
    EXPECT_EQ(e.quality, -1.0);
    EXPECT_EQ(e.rg, 0.0);
    EXPECT_EQ(e.rg_error, 0.0);
    EXPECT_EQ(e.i0, 0.0);
    EXPECT_EQ(e.i0_error, 0.0);
}

TEST(Estrg, ExactGaussianCurveGivesItsRg) {
    // I = exp(-b s^2): Rg = sqrt(3 b).
    for (double b : {0.5, 300.0, 3000.0}) {
        const double rg = std::sqrt(3 * b);
        const Curve c = guinier_curve(200, 0.3 / rg / 10, b);
        int nrg = 15;
        GuinierEstimate e;
        EXPECT_EQ(printed_by(c, nrg, 0, e), "");
        EXPECT_EQ(nrg, 15);
        EXPECT_NEAR(e.rg, rg, 1e-10 * rg) << b;
        EXPECT_NEAR(e.i0, 1.0, 1e-12) << b;
        EXPECT_NEAR(e.quality, 1.0, 1e-12) << b;
        EXPECT_GT(e.rg_error, 0.0);
        EXPECT_LT(e.rg_error, 0.1 * rg);
    }
}

TEST(Estrg, ChoosesTheGuinierRangeFromAFirstFit) {
    // Rg = 30: s Rg <= 1.3 holds for s <= 0.04333, the first 21 points of step 0.002.
    const Curve c = guinier_curve(100, 0.002, 300.0);
    int nrg = 0;
    GuinierEstimate e;
    EXPECT_EQ(printed_by(c, nrg, 0, e), "");
    EXPECT_EQ(nrg, 21);
    EXPECT_NEAR(e.rg, 30.0, 1e-10 * 30);
    EXPECT_NEAR(e.i0, 1.0, 1e-12);
}

TEST(Estrg, ParticleShapes) {
    // k = 1: s I = C exp(-Rc^2 s^2 / 2); k = 2: s^2 I = C exp(-Rt^2 s^2). I0 is C.
    const struct {
        int type;
        double radius;
        double b;
    } cases[] = {
        {0, 20.0, 400.0 / 3},
        {1, 20.0, 400.0 / 2},
        {2, 20.0, 400.0},
    };
    for (const auto& c : cases) {
        const Curve curve = guinier_curve(60, 0.001, c.b, c.type, 7.5);
        int nrg = 25;
        const GuinierEstimate e = estimate(curve, nrg, c.type);
        EXPECT_NEAR(e.rg, c.radius, 1e-9) << c.type;
        EXPECT_NEAR(e.i0, 7.5, 1e-9) << c.type;
        EXPECT_NEAR(e.quality, 1.0, 1e-9) << c.type;
    }
}

TEST(Estrg, RisingCurve) {
    const Curve rising = guinier_curve(50, 0.002, -300.0);
    int nrg = 0;
    expect_failure(estimate(rising, nrg));
    EXPECT_EQ(nrg, 0);

    nrg = 15;
    const GuinierEstimate given = estimate(rising, nrg);
    EXPECT_NEAR(given.rg, -30.0, 1e-9);
    EXPECT_GE(given.quality, 0.0);
}

TEST(Estrg, FlatCurveGivesMinusZero) {
    const Curve flat = guinier_curve(50, 0.002, 0.0);
    int nrg = 10;
    const GuinierEstimate e = estimate(flat, nrg);
    EXPECT_EQ(e.rg, 0.0);
    EXPECT_TRUE(std::signbit(e.rg));
    EXPECT_NEAR(e.i0, 1.0, 1e-14);
    // Nrg 0: a flat start is no rising slope; its range reaches to the end of the curve.
    nrg = 0;
    testing::internal::CaptureStdout();
    estimate(flat, nrg);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(nrg, 50);
}

TEST(Estrg, UnsupportedType) {
    const Curve c = guinier_curve(50, 0.002, 300.0);
    for (int type : {3, -1}) {
        int nrg = 15;
        GuinierEstimate e;
        const std::string printed = printed_by(c, nrg, type, e);
        expect_failure(e);
        EXPECT_EQ(nrg, 15);
        EXPECT_EQ(printed, "  ESTRG -E- : iType = " + std::string(type < 0 ? "          -1" : "           3") +
                               "  not supported\n");
    }
}

TEST(Estrg, PointCountIsLimited) {
    const struct {
        int n;
        int nrg;
        int taken;
        const char* warning;
    } cases[] = {
        {100, 3, 5, " ESTRG -W- : Nrg =   3 estimated,   5  taken\n"},
        {1000, 800, 500, " ESTRG -W- : Nrg = 800 estimated, 500  taken\n"},
        {20, 25, 20, " ESTRG -W- : Nrg =  25 estimated,  20  taken\n"},
        {100, -4, 5, " ESTRG -W- : Nrg =  -4 estimated,   5  taken\n"},
        {100, 5, 5, ""},
        {600, 500, 500, ""},
    };
    for (const auto& c : cases) {
        const Curve curve = guinier_curve(c.n, 1e-4, 300.0);
        int nrg = c.nrg;
        GuinierEstimate e;
        EXPECT_EQ(printed_by(curve, nrg, 0, e), c.warning) << c.nrg;
        EXPECT_EQ(nrg, c.taken);
        EXPECT_NEAR(e.rg, 30.0, 1e-8) << c.nrg;
    }
}

TEST(Estrg, AutomaticRangeIsLimitedToo) {
    // Rg = 3: the Guinier range covers all 600 points, and 500 are taken.
    const Curve c = guinier_curve(600, 1e-4, 3.0);
    int nrg = 0;
    GuinierEstimate e;
    EXPECT_EQ(printed_by(c, nrg, 0, e), " ESTRG -W- : Nrg = 600 estimated, 500  taken\n");
    EXPECT_EQ(nrg, 500);
    EXPECT_NEAR(e.rg, 3.0, 1e-9);
}

TEST(Estrg, PointWithoutPositiveIntensityAllButDropsOut) {
    Curve c = guinier_curve(100, 0.002, 300.0);
    c.intensity[7] = -0.5;
    int nrg = 20;
    const GuinierEstimate e = estimate(c, nrg);
    EXPECT_NEAR(e.rg, 30.0, 1e-3);
    // Unweighted it would count in full.
    c.error[0] = 0.0;
    nrg = 20;
    EXPECT_GT(std::abs(estimate(c, nrg).rg - 30.0), 1.0);
}

TEST(Estrg, OnePointWithoutErrorMakesTheFitUnweighted) {
    Curve c = guinier_curve(100, 0.002, 300.0);
    int nrg = 20;
    const GuinierEstimate weighted = estimate(c, nrg);
    c.error[19] = 0.0;
    const GuinierEstimate unweighted = estimate(c, nrg);
    EXPECT_NEAR(unweighted.rg, 30.0, 1e-9);
    // The errors then come from the scatter, which exact data do not have.
    EXPECT_LT(unweighted.rg_error, 1e-9);
    EXPECT_GT(weighted.rg_error, 1e-3);
    // A point beyond the fitted range does not count.
    c.error[19] = 0.01 * c.intensity[19];
    c.error[20] = 0.0;
    EXPECT_EQ(estimate(c, nrg).rg_error, weighted.rg_error);
}

TEST(Estrg, FirstTenPointsDecideTheWeightingOfAnAutomaticRange) {
    // Rg = 60 with step 0.004: the range s Rg <= 1.3 holds 5 points; a point without
    // error among the first 10 still makes that fit unweighted.
    Curve c = guinier_curve(100, 0.004, 1200.0);
    int nrg = 0;
    const GuinierEstimate weighted = estimate(c, nrg);
    ASSERT_EQ(nrg, 5);
    c.error[8] = 0.0;
    nrg = 0;
    const GuinierEstimate unweighted = estimate(c, nrg);
    EXPECT_EQ(nrg, 5);
    EXPECT_GT(weighted.rg_error, 1e-3);
    EXPECT_LT(unweighted.rg_error, 1e-9);
}

// Curve with a deterministic scatter of the given relative size, errors of the same size.
Curve scattered_curve(double relative) {
    Curve c = guinier_curve(40, 0.002, 300.0, 0, 1.0, relative);
    for (std::size_t i = 0; i < c.s.size(); ++i) {
        c.intensity[i] *= 1 + relative * ((i % 3) - 1.0);
    }
    return c;
}

TEST(Estrg, QualityIsTheGoodnessOfTheUnscaledFit) {
    // Relative errors of 1e-2 keep the deviations as they are; 1e-8 makes them scale up.
    for (double relative : {1e-2, 1e-8}) {
        const Curve c = scattered_curve(relative);
        std::vector<double> x, y, sigma;
        for (int i = 0; i < 20; ++i) {
            x.push_back(c.s[i] * c.s[i]);
            y.push_back(std::log(c.intensity[i] + 1e-20));
            sigma.push_back(c.error[i] / (c.intensity[i] + 1e-20));
        }
        const FitResult reference = fit(x, y, sigma, true);
        int nrg = 20;
        const GuinierEstimate e = estimate(c, nrg);
        EXPECT_NEAR(e.quality, *gammq(9.0, 0.5 * reference.chi2), 1e-6) << relative;
        EXPECT_GT(e.quality, 0.01);
        EXPECT_LT(e.quality, 0.99);
        EXPECT_NEAR(e.rg_error, reference.sigb * 1.5 / std::abs(e.rg), 1e-6 * e.rg_error);
        EXPECT_NEAR(e.i0_error, reference.siga * e.i0, 1e-6 * e.i0_error);
    }
}

TEST(Estrg, ErrorsFollowTheDeviationsAcrossTheScaling) {
    const Curve coarse = guinier_curve(100, 0.002, 300.0, 0, 1.0, 1e-3);
    const Curve fine = guinier_curve(100, 0.002, 300.0, 0, 1.0, 1e-8);
    int nrg = 20;
    const GuinierEstimate a = estimate(coarse, nrg);
    const GuinierEstimate b = estimate(fine, nrg);
    EXPECT_NEAR(b.rg_error / a.rg_error, 1e-5, 1e-12);
    EXPECT_NEAR(b.i0_error / a.i0_error, 1e-5, 1e-12);
}

TEST(Estrg, HugeInterceptGivesTheLargestForwardIntensity) {
    const Curve c = guinier_curve(50, 0.002, 300.0, 0, std::exp(150.0));
    int nrg = 15;
    const GuinierEstimate e = estimate(c, nrg);
    EXPECT_EQ(e.i0, 2.6881171418161356e43);
    EXPECT_NEAR(e.rg, 30.0, 1e-9);
}

TEST(Estrg, ShortCurves) {
    // Fewer than 5 points: refused with a message.
    const Curve four = guinier_curve(4, 0.002, 300.0);
    for (int given : {0, 4, 15}) {
        int nrg = given;
        GuinierEstimate e;
        EXPECT_EQ(printed_by(four, nrg, 0, e),
                  "  ESTRG -E- : N =            4  points, at least 5 needed\n");
        expect_failure(e);
        EXPECT_EQ(nrg, given);
    }
    // 5 to 9 points: the first fit of an automatic range takes them all.
    const Curve seven = guinier_curve(7, 0.002, 300.0);
    int nrg = 0;
    GuinierEstimate e;
    EXPECT_EQ(printed_by(seven, nrg, 0, e), "");
    EXPECT_EQ(nrg, 7);
    EXPECT_NEAR(e.rg, 30.0, 1e-9);
}

TEST(Estrg, ValuesThatAreNotNumbersFail) {
    Curve c = guinier_curve(50, 0.002, 300.0);
    c.intensity[3] = std::numeric_limits<double>::quiet_NaN();
    for (int given : {0, 15}) {
        int nrg = given;
        expect_failure(estimate(c, nrg));
    }
    Curve equal_s = guinier_curve(50, 0.002, 300.0);
    for (int i = 0; i < 10; ++i) equal_s.s[i] = 0.01;
    int nrg = 8;
    expect_failure(estimate(equal_s, nrg));
}

TEST(Estrg, ArraysOfDifferentLengthsThrow) {
    Curve c = guinier_curve(50, 0.002, 300.0);
    c.error.pop_back();
    int nrg = 15;
    EXPECT_THROW(estimate(c, nrg), std::invalid_argument);
}

}  // namespace
}  // namespace numerics
