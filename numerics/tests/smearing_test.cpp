/*
 * Checks the profile helpers of the smearing code. wavnor rescales a tabulated wavelength profile
 * by its mean and renormalises the weights, writing to outputs that may alias the inputs. grid
 * resamples whichever profiles of a SmearingProfiles its flags select onto 257 points. w and g0
 * give a trapezoid and a triangle shape. Each expected number follows by hand from these
 * straight-line shapes.
 */
#include "numerics/smearing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "numerics/numerical_helpers.hpp"

namespace numerics {
namespace {

TEST(Wavnor, TriangleWithZeroEndsHasUnitMeanAndSpreadOfFourTenthsOfItsHalfWidth) {
    const double f = 0.1;
    std::vector<double> x(11);
    std::vector<double> weights(11);
    for (int k = 0; k < 11; ++k) {
        // A step of f / 5 = 0.02 puts the 11 points from 0.9 to 1.1, so both ends sit where g0 is
        // zero and the middle point sits on its peak of 1 / f = 10.
        x[k] = (1 - f) + k * f / 5;
        weights[k] = g0(f, x[k]);
    }
    std::vector<double> xr(11);
    std::vector<double> wr(11);
    const WavelengthMoments moments = wavnor(x, weights, xr, wr);
    EXPECT_NEAR(moments.mean, 1.0, 1e-15);
    EXPECT_NEAR(moments.spread, 0.4 * f, 1e-15);
    // The normalised weights have unit trapezoid area over the normalised abscissae.
    EXPECT_NEAR(trap(xr, wr), 1.0, 1e-14);
}

TEST(Wavnor, MeanSumStartsAtTheSecondPoint) {
    const std::vector<double> x{1.0, 2.0, 3.0};
    const std::vector<double> weights{1.0, 1.0, 1.0};
    std::vector<double> xr(3);
    std::vector<double> wr(3);
    const WavelengthMoments moments = wavnor(x, weights, xr, wr);
    // (1*2*1 + 1*3*1) / 2: the first point takes no part.
    EXPECT_DOUBLE_EQ(moments.mean, 2.5);
    // xr is x over the mean 2.5, giving 0.4, 0.8 and 1.2. Then wr = 1.25 makes the trapezoid area
    // 1.25 * (1.2 - 0.4) equal one.
    EXPECT_DOUBLE_EQ(xr[0], 0.4);
    EXPECT_DOUBLE_EQ(xr[2], 1.2);
    EXPECT_DOUBLE_EQ(wr[1], 1.25);
    EXPECT_NEAR(moments.spread, 0.2, 1e-15);
}

TEST(Wavnor, NormalisesInPlace) {
    std::vector<double> x{0.8, 0.9, 1.0, 1.2, 1.3};
    std::vector<double> weights{0.0, 3.0, 5.0, 2.0, 0.5};
    std::vector<double> xr(5);
    std::vector<double> wr(5);
    const WavelengthMoments apart = wavnor(x, weights, xr, wr);
    // Here the outputs alias the inputs, and the results must match the separate-output call
    // exactly. So wavnor must not read an input after overwriting it.
    const WavelengthMoments in_place = wavnor(x, weights, x, weights);
    EXPECT_EQ(in_place.mean, apart.mean);
    EXPECT_EQ(in_place.spread, apart.spread);
    EXPECT_EQ(x, xr);
    EXPECT_EQ(weights, wr);
}

TEST(Wavnor, RejectsArraysOfDifferentLengths) {
    std::vector<double> x{1.0, 2.0, 3.0};
    std::vector<double> shorter{1.0, 1.0};
    std::vector<double> out(3);
    EXPECT_THROW(wavnor(x, shorter, out, out), std::invalid_argument);
}

// Wavelength profile of 11 tabulated points whose weights are linear in the abscissa.
SmearingProfiles linear_wavelength_profile() {
    // nl is the number of tabulated points. tl runs from 0.9 to 1.1 in steps of 0.02 and wl from 3
    // to 23, a straight line in tl.
    SmearingProfiles sefun;
    sefun.nl = 11;
    for (int k = 0; k < 11; ++k) {
        sefun.tl[k] = 0.9 + k * 0.02;
        sefun.wl[k] = 3.0 + 2.0 * k;
    }
    return sefun;
}

TEST(Grid, ResamplesTheWavelengthProfileOverTheSameRange) {
    SmearingProfiles sefun = linear_wavelength_profile();
    const double last_abscissa = sefun.tl[10];
    grid(sefun, false, true);
    // The count field keeps the tabulated 11, while tl and wl now hold 257 values, at indices 0 ..
    // 256.
    EXPECT_EQ(sefun.nl, 11);
    EXPECT_EQ(sefun.tl[0], 0.9);
    // Both ends equal the tabulated ends exactly, not values rebuilt from the step.
    EXPECT_EQ(sefun.tl[256], last_abscissa);
    EXPECT_DOUBLE_EQ(sefun.wl[0], 3.0);
    EXPECT_DOUBLE_EQ(sefun.wl[256], 23.0);
    for (int k = 0; k < 257; ++k) {
        SCOPED_TRACE(k);
        // The step is the range 0.2 split into 256 intervals.
        EXPECT_NEAR(sefun.tl[k], 0.9 + k * 0.2 / 256, 1e-15);
        // Linear weights are reproduced exactly by the interpolation.
        EXPECT_NEAR(sefun.wl[k], 3.0 + 20.0 * k / 256, 1e-12);
    }
}

TEST(Grid, HalvesTheHeightWeightAtZeroAndSquaresTheOffsets) {
    SmearingProfiles sefun;
    sefun.nh = 31;
    for (int k = 0; k < 31; ++k) {
        sefun.th[k] = k * 0.05;
        sefun.wh[k] = 2.0 - k * 0.05;
    }
    // The first flag selects the height profile. Heights run from 0 to 1.5, with weights falling
    // linearly from 2 to 0.5.
    grid(sefun, true, false);
    EXPECT_EQ(sefun.nh, 31);
    // Only the weight at height zero is halved, from 2 to 1. wh[1], at height 1.5 / 256, keeps its
    // linear value.
    EXPECT_DOUBLE_EQ(sefun.wh[0], 1.0);
    EXPECT_NEAR(sefun.wh[1], 2.0 - 1.5 / 256, 1e-14);
    EXPECT_NEAR(sefun.wh[256], 0.5, 1e-14);
    EXPECT_NEAR(sefun.th[256], 1.5, 1e-15);
    // th2 is each resampled height squared, computed from the same double, so the match is exact.
    for (int k = 0; k < 257; ++k) EXPECT_EQ(sefun.th2[k], sefun.th[k] * sefun.th[k]);
}

TEST(Grid, TouchesOnlyTheProfilesItIsAskedFor) {
    SmearingProfiles sefun = linear_wavelength_profile();
    sefun.nh = 31;
    sefun.nx = 31;
    for (int k = 0; k < 31; ++k) {
        sefun.th[k] = k * 0.05;
        sefun.wh[k] = 1.0;
        sefun.tx[k] = k - 15.0;
        sefun.wx[k] = 0.5;
    }
    // The whole struct is copied so that each untouched array can be compared entry by entry.
    const SmearingProfiles before = sefun;
    grid(sefun, true, false);
    EXPECT_EQ(sefun.tl, before.tl);
    EXPECT_EQ(sefun.wl, before.wl);
    EXPECT_EQ(sefun.tx, before.tx);
    EXPECT_EQ(sefun.wx, before.wx);

    const SmearingProfiles heights_done = sefun;
    grid(sefun, false, true);
    EXPECT_EQ(sefun.th, heights_done.th);
    EXPECT_EQ(sefun.wh, heights_done.wh);
}

TEST(Grid, LeavesAProfileOfFewerThanTwoPointsAsItIs) {
    SmearingProfiles sefun;
    sefun.nl = 1;
    sefun.tl[0] = 1.0;
    sefun.wl[0] = 1.0;
    const SmearingProfiles before = sefun;
    // A profile of one point is left alone even with both flags set, and the height arrays also
    // stay as they were.
    grid(sefun, true, true);
    EXPECT_EQ(sefun.tl, before.tl);
    EXPECT_EQ(sefun.wl, before.wl);
    EXPECT_EQ(sefun.th, before.th);
}

struct ShapeCase {
    double width_a;
    double width_l;
    double t;
    double expected;
};

TEST(ProfileShapes, TrapezoidOfTwoRectangles) {
    // On these cases w(a, l, t) is 1 / a for |t| up to (a - l) / 2. On the ramp it is ((a + l) / 2
    // - |t|) / (a l), and it is zero from (a + l) / 2 on. At t = -1.25 this gives 0.25 / 2 =
    // 0.125.
    const ShapeCase cases[] = {
        {2.0, 1.0, 0.0, 0.5},                             // plateau 1/a
        {2.0, 1.0, -0.4, 0.5},                            // symmetric
        {2.0, 1.0, 1.0, 0.25},                            // on the ramp: (1.5 - 1) / 2
        {2.0, 1.0, -1.25, 0.125}, {2.0, 1.0, 1.5, 0.0},   // end of the ramp
        {2.0, 1.0, 3.0, 0.0},     {2.0, 0.0, 0.99, 0.5},  // a rectangle when l = 0
        {2.0, 0.0, 1.0, 0.0},
    };
    // With l = 0 the shape is a rectangle of height 0.5 that is already zero at |t| = 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_DOUBLE_EQ(w(c.width_a, c.width_l, c.t), c.expected);
    }
}

TEST(ProfileShapes, TriangleAboutOne) {
    const double f = 0.1;
    // g0 peaks at 1 / f at x = 1, falls to half of that at 1 ± f / 2, and is zero from 1 ± f
    // outward.
    EXPECT_DOUBLE_EQ(g0(f, 1.0), 10.0);
    EXPECT_NEAR(g0(f, 0.95), 5.0, 1e-12);
    EXPECT_NEAR(g0(f, 1.05), 5.0, 1e-12);
    EXPECT_EQ(g0(f, 0.9), 0.0);
    EXPECT_EQ(g0(f, 1.1), 0.0);
    EXPECT_EQ(g0(f, 2.0), 0.0);
}

}  // namespace
}  // namespace numerics
