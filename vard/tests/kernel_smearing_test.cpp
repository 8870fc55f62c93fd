/*
 * Checks the tables that tabulate_wavelength_spread, tabulate_slit_height and tabulate_slit_width
 * write into a SmearingProfiles, and the type number that smearing_type picks from which profiles
 * are present. Each test fills a fresh SmearingProfiles and then checks the point count, the
 * abscissae, the shape of the weights and the area that numerics::trap gives over the points in
 * use. Degenerate parameters must return false and leave the matching count at zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kernel_setup.hpp"
#include "numerics/numerical_helpers.hpp"
#include "numerics/smearing.hpp"

// The smearing profiles that the kernel set-up tabulates from a run's parameters.

namespace vard {
namespace {

using numerics::SmearingProfiles;

// Copies the leading count entries of a fixed grid array, so trap integrates only the points a
// profile fills and not the rest of the grid_points slots.
std::vector<double> first(const std::array<double, SmearingProfiles::grid_points>& values, int count) {
    return {values.begin(), values.begin() + count};
}

TEST(WavelengthSpreadTest, TriangleOfElevenPoints) {
    SmearingProfiles sefun;
    // With a FWHM of 0.1 the triangle spans 1 ± 0.1 in ten steps of 0.02 and peaks at 1/0.1 = 10,
    // so its area is 0.5 · 0.2 · 10 = 1.
    tabulate_wavelength_spread(0.1, sefun);
    EXPECT_EQ(sefun.nl, 11);
    const double weights[] = {0, 2, 4, 6, 8, 10, 8, 6, 4, 2, 0};
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(sefun.tl[k], 0.90 + 0.02 * k, 1e-15);
        EXPECT_NEAR(sefun.wl[k], weights[k], 1e-12);
    }
    // The ends lie exactly on the triangle's feet, the middle point exactly at 1.
    EXPECT_EQ(sefun.wl[0], 0.0);
    EXPECT_EQ(sefun.wl[10], 0.0);
    EXPECT_EQ(sefun.tl[5], 1.0);
}

TEST(WavelengthSpreadTest, AreaIsOneBeforeNormalisation) {
    for (const double fwhm : {0.01, 0.1, 0.35, 0.9}) {
        SCOPED_TRACE(fwhm);
        SmearingProfiles sefun;
        tabulate_wavelength_spread(fwhm, sefun);
        // The nodes fall on both feet and on the apex of the triangle, so the trapezoid rule gives
        // an area of exactly one for every width.
        EXPECT_NEAR(numerics::trap(first(sefun.tl, 11), first(sefun.wl, 11)), 1.0, 1e-12);
    }
}

TEST(SlitHeightTest, RectangleOfHalfHeightTwo) {
    SmearingProfiles sefun;
    ASSERT_TRUE(tabulate_slit_height(2.0, 0.0, sefun));
    EXPECT_EQ(sefun.nh, 31);
    // The abscissae run from 0 to (AH + LH) / 2, which is 1 for AH = 2 and LH = 0.
    for (int k = 0; k < 31; ++k) EXPECT_NEAR(sefun.th[k], k / 30.0, 1e-15);
    // Equal weights below t = 1, none at t = 1, scaled to the area 0.5.
    const double weight = sefun.wh[0];
    for (int k = 1; k < 30; ++k) EXPECT_EQ(sefun.wh[k], weight);
    EXPECT_EQ(sefun.wh[30], 0.0);
    EXPECT_NEAR(numerics::trap(first(sefun.th, 31), first(sefun.wh, 31)), 0.5, 1e-14);
    // With weight w at nodes 0 to 29 and zero at node 30, trap gives w · 29/30 + w · (1/30) / 2 =
    // w · 29.5/30, and setting this to 0.5 fixes w.
    EXPECT_NEAR(weight, 0.5 / (29.5 / 30.0), 1e-14);
}

TEST(SlitHeightTest, TrapezoidOfBothParameters) {
    SmearingProfiles sefun;
    ASSERT_TRUE(tabulate_slit_height(0.04, 0.02, sefun));
    EXPECT_NEAR(sefun.th[30], 0.03, 1e-16);
    // Flat to (AH - LH) / 2 = 0.01, falling linearly to zero at (AH + LH) / 2 = 0.03.
    EXPECT_EQ(sefun.wh[0], sefun.wh[9]);
    EXPECT_NEAR(sefun.wh[10] / sefun.wh[0], 1.0, 1e-12);
    EXPECT_NEAR(sefun.wh[20] / sefun.wh[0], 0.5, 1e-12);
    EXPECT_NEAR(sefun.wh[30] / sefun.wh[0], 0.0, 1e-12);
    EXPECT_NEAR(numerics::trap(first(sefun.th, 31), first(sefun.wh, 31)), 0.5, 1e-14);
}

TEST(SlitWidthTest, SymmetricTrapezoidOfUnitArea) {
    SmearingProfiles sefun;
    ASSERT_TRUE(tabulate_slit_width(0.004, 0.002, sefun));
    EXPECT_EQ(sefun.nx, 31);
    // The width profile is two-sided, so its abscissae run from -(AW + LW) / 2 to +(AW + LW) / 2
    // and its area is 1, while the one-sided height profile is scaled to 0.5.
    EXPECT_NEAR(sefun.tx[0], -0.003, 1e-18);
    EXPECT_NEAR(sefun.tx[30], 0.003, 1e-18);
    EXPECT_NEAR(sefun.tx[15], 0.0, 1e-18);
    // The tolerance is relative to the middle weight, because the weights scale inversely with the
    // width.
    for (int k = 0; k < 31; ++k) EXPECT_NEAR(sefun.wx[k], sefun.wx[30 - k], 1e-9 * sefun.wx[15]);
    EXPECT_EQ(sefun.wx[0], 0.0);
    EXPECT_NEAR(numerics::trap(sefun.tx, sefun.wx), 1.0, 1e-12);
}

TEST(SlitProfileTest, DegenerateParametersGiveNoProfile) {
    const struct {
        const char* name;
        bool height;
        double a;
        double l;
    } cases[] = {
        {"no height", true, 0.0, 0.0},
        {"height without AH", true, 0.0, 0.05},
        {"no width", false, 0.0, 0.0},
        {"width without AW", false, 0.0, 0.05},
        {"width of negative AW", false, -0.01, 0.0},
        {"width whose ends cancel", false, 0.01, -0.01},
    };
    // A height profile needs a positive AH. A width profile needs a positive AW, and AW + LW = 0
    // leaves it with no extent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmearingProfiles sefun;
        if (c.height) {
            EXPECT_FALSE(tabulate_slit_height(c.a, c.l, sefun));
            EXPECT_EQ(sefun.nh, 0);
        } else {
            EXPECT_FALSE(tabulate_slit_width(c.a, c.l, sefun));
            EXPECT_EQ(sefun.nx, 0);
        }
    }
}

TEST(SmearingTypeTest, FromTheProfilesPresent) {
    const struct {
        bool wavelength;
        bool height;
        bool width;
        int ismear;
    } cases[] = {
        {false, false, false, 1}, {true, false, false, 2}, {false, true, false, 3}, {false, false, true, 4},
        {true, true, false, 5},   {true, false, true, 6},  {false, true, true, 7},  {true, true, true, 8},
    };
    // The numbering is 1 with no profile, then 2 to 4 for wavelength, height or width alone, then
    // 5 to 7 for the pairs in that order, then 8 for all three.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ismear);
        EXPECT_EQ(smearing_type(c.wavelength, c.height, c.width), c.ismear);
    }
}

}  // namespace
}  // namespace vard
