/*
 * Checks the tabulated smearing profiles: a wavelength triangle of half-width FWHM about 1, and a
 * slit trapezoid of parameters A and L, each stored as x0, step and node weights. Tests build a
 * table with profile_range or set_table, then read it through n, x, weights, profile_function and
 * profile_value. They also call normalise_profile, which rescales the grid so its middle sits at 1
 * and the trapezoid-rule area is 1, or refuses and leaves the table as it was. Copies and release
 * are checked for owning separate tables.
 */
#include "smearing_profile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/numerical_helpers.hpp"

namespace vard5 {
namespace {

// Trapezoid-rule area over the tabulated nodes, the same measure that normalise_profile sets to 1.
double area(const smearing_profile& profile) { return numerics::trap(profile.x(), profile.weights()); }

TEST(WavelengthSmearing, TriangleOfFwhmPointOneHasTwentyOneNodes) {
    wavelength_smearing wavelength;
    wavelength.profile_range(0.1);
    ASSERT_EQ(wavelength.n(), 21);
    EXPECT_DOUBLE_EQ(wavelength.x0(), 0.9);
    EXPECT_DOUBLE_EQ(wavelength.step(), 0.01);
    EXPECT_NEAR(wavelength.x().back(), 1.1, 1e-12);
    EXPECT_NEAR(wavelength.weights().front(), 0.0, 1e-9);
    // The peak weight is 1 / FWHM = 10, so the triangle over [0.9, 1.1] has area 0.1 times 10 = 1.
    EXPECT_NEAR(wavelength.weights()[10], 10.0, 1e-9);
    EXPECT_NEAR(wavelength.weights().back(), 0.0, 1e-9);

    ASSERT_TRUE(wavelength.normalise_profile());
    // The middle is 1 already: the grid stays, and the area becomes 1.
    EXPECT_NEAR(wavelength.x0(), 0.9, 1e-12);
    EXPECT_NEAR(wavelength.x()[10], 1.0, 1e-12);
    EXPECT_NEAR(area(wavelength), 1.0, 1e-12);
}

TEST(WavelengthSmearing, TriangleHasUnitArea) {
    wavelength_smearing wavelength;
    wavelength.profile_range(0.2);
    // The height at the centre is 1 / 0.2 = 5, and halfway down each side, 0.1 from the centre, it
    // is 2.5.
    EXPECT_DOUBLE_EQ(wavelength.profile_function(1.0), 5.0);
    EXPECT_NEAR(wavelength.profile_function(0.9), 2.5, 1e-12);
    EXPECT_NEAR(wavelength.profile_function(1.1), 2.5, 1e-12);
    EXPECT_EQ(wavelength.profile_function(0.8), 0.0);
    EXPECT_EQ(wavelength.profile_function(1.2), 0.0);
    EXPECT_NEAR(area(wavelength), 1.0, 1e-12);
}

// Supports whose width is no whole number of 0.01 steps, or only within rounding, still end
// their table at the support's upper end, so that the grid's middle is 1.
TEST(WavelengthSmearing, TableCoversTheWholeSupport) {
    struct table_case {
        double fwhm;
        int nodes;
    };
    // The node count follows the support width 2 FWHM in steps of at most 0.01: 0.15 gives 0.3 /
    // 0.01 = 30 intervals and 31 nodes, while 0.123 gives 0.246, rounded up to 25 intervals of
    // 0.00984 and 26 nodes.
    const table_case cases[] = {{0.15, 31}, {0.2, 41}, {0.123, 26}, {0.004, 3}, {0.999999, 201}};
    for (const table_case& c : cases) {
        SCOPED_TRACE(c.fwhm);
        wavelength_smearing wavelength;
        wavelength.profile_range(c.fwhm);
        ASSERT_EQ(wavelength.n(), c.nodes);
        EXPECT_NEAR(wavelength.x0(), 1.0 - c.fwhm, 1e-12);
        EXPECT_NEAR(wavelength.x().back(), 1.0 + c.fwhm, 1e-12);
        EXPECT_LE(wavelength.step(), 0.01 * (1 + 1e-12));
        ASSERT_TRUE(wavelength.normalise_profile());
        EXPECT_NEAR(wavelength.x0(), 1.0 - c.fwhm, 1e-9);
        EXPECT_NEAR(wavelength.x0() + (wavelength.n() - 1) * wavelength.step() / 2, 1.0, 1e-12);
        EXPECT_NEAR(area(wavelength), 1.0, 1e-12);
    }
}

// No spread is one wavelength of full weight, not a node of weight 0 whose normalisation
// divides 0 by 0.
TEST(WavelengthSmearing, NoSpreadIsOneWavelength) {
    for (const double fwhm : {0.0, 1e-17}) {
        SCOPED_TRACE(fwhm);
        wavelength_smearing wavelength;
        wavelength.profile_range(fwhm);
        ASSERT_EQ(wavelength.n(), 1);
        EXPECT_EQ(wavelength.x0(), 1.0);
        ASSERT_TRUE(wavelength.normalise_profile());
        EXPECT_EQ(wavelength.weights()[0], 1.0);
        EXPECT_EQ(wavelength.x()[0], 1.0);
    }
}

TEST(WavelengthSmearing, NormalisationMovesTheMiddleToOne) {
    wavelength_smearing wavelength;
    // The middle of this grid is 1.8 + 2 times 0.1 = 2, so normalisation divides x0 and step by 2
    // and rescales the weights so that the area, 0.4 before, becomes 1.
    wavelength.set_table(1.8, 0.1, {0.0, 1.0, 2.0, 1.0, 0.0});
    ASSERT_TRUE(wavelength.normalise_profile());
    EXPECT_DOUBLE_EQ(wavelength.x0(), 0.9);
    EXPECT_DOUBLE_EQ(wavelength.step(), 0.05);
    EXPECT_DOUBLE_EQ(wavelength.x()[2], 1.0);
    EXPECT_NEAR(area(wavelength), 1.0, 1e-12);
}

// A single node of a file's table far below its step: moving it to 1 would take the step
// beyond the doubles and put the node at 1 + 0 times infinity, which is no number.
TEST(WavelengthSmearing, NormalisationRefusesAStepThatLeavesTheDoubles) {
    wavelength_smearing wavelength;
    wavelength.set_table(1e-308, 2.0, {1.0});
    EXPECT_FALSE(wavelength.normalise_profile());
    // A refused normalisation leaves x0, step and weights exactly as they were set.
    ASSERT_EQ(wavelength.n(), 1);
    EXPECT_EQ(wavelength.x0(), 1e-308);
    EXPECT_EQ(wavelength.step(), 2.0);
    EXPECT_EQ(wavelength.x()[0], 1e-308);
    EXPECT_EQ(wavelength.weights()[0], 1.0);
}

TEST(SmearingProfile, NormalisationRefusesTablesWithoutPositiveArea) {
    struct refusal_case {
        std::string name;
        double x0;
        double step;
        std::vector<double> weights;
    };
    const refusal_case cases[] = {
        {"all weights 0", 0.9, 0.1, {0.0, 0.0, 0.0}},
        {"negative area", 0.9, 0.1, {0.0, -1.0, 0.0}},
        {"a weight that is no number", 0.9, 0.1, {0.0, std::nan(""), 0.0}},
        {"a single node of weight 0", 1.0, 0.01, {0.0}},
        {"no table", 0.0, 0.0, {}},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        wavelength_smearing wavelength;
        wavelength.set_table(c.x0, c.step, c.weights);
        EXPECT_FALSE(wavelength.normalise_profile());
        // Each refusal keeps the node count and x0 it was given, and the slit profile refuses the
        // same tables.
        EXPECT_EQ(wavelength.n(), static_cast<int>(c.weights.size()));
        EXPECT_EQ(wavelength.x0(), c.x0);
        slit_smearing slit;
        slit.set_table(c.x0, c.step, c.weights);
        EXPECT_FALSE(slit.normalise_profile());
    }
}

TEST(SlitSmearing, TrapezoidTable) {
    slit_smearing slit;
    slit.profile_range(0.05, 0.02);
    ASSERT_EQ(slit.n(), 8);
    EXPECT_DOUBLE_EQ(slit.x0(), -0.035);
    EXPECT_NEAR(slit.x().back(), 0.035, 1e-12);
    // With A = 0.05 and L = 0.02 the support is ±(A + L) / 2 = ±0.035 and the flat top is ±(A − L)
    // / 2 = ±0.015 at height 1 / A = 20. Seven steps of 0.01 put one node in the middle of each
    // ramp, where the weight is half the top.
    const double expected[] = {0.0, 10.0, 20.0, 20.0, 20.0, 20.0, 10.0, 0.0};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(slit.weights()[i], expected[i], 1e-9) << "node " << i;
    EXPECT_DOUBLE_EQ(slit.profile_function(0.015), 20.0);
    // On the ramp the height is (0.035 − |x|) / (A L) = 0.01 / 0.001 = 10.
    EXPECT_DOUBLE_EQ(slit.profile_function(-0.025), 10.0);
    EXPECT_EQ(slit.profile_function(0.035), 0.0);
}

TEST(SlitSmearing, ShapesHaveUnitArea) {
    struct shape_case {
        double a;
        double l;
    };
    for (const shape_case c : {shape_case{0.05, 0.02}, shape_case{0.3, 0.0}, shape_case{0.2, 0.2}}) {
        SCOPED_TRACE(c.a);
        slit_smearing slit;
        slit.profile_range(c.a, c.l);
        EXPECT_NEAR(area(slit), 1.0, 1e-9);
        ASSERT_TRUE(slit.normalise_profile());
        EXPECT_NEAR(area(slit), 1.0, 1e-12);
    }
    // A rectangle keeps its height at its edges; no slit has no weight.
    slit_smearing rectangle;
    // L = 0 makes a rectangle of width 0.3 and height 1 / 0.3, so the value at its edge is the
    // top, not 0.
    rectangle.profile_range(0.3, 0.0);
    EXPECT_DOUBLE_EQ(rectangle.profile_function(0.15), 1.0 / 0.3);
    slit_smearing none;
    // A = 0 leaves one node whose profile value is 0.
    none.profile_range(0.0, 0.0);
    EXPECT_EQ(none.profile_function(0.0), 0.0);
    EXPECT_EQ(none.n(), 1);
}

TEST(SmearingProfile, ProfileValueInterpolatesInsideTheTable) {
    wavelength_smearing wavelength;
    wavelength.profile_range(0.1);
    EXPECT_EQ(wavelength.profile_value(wavelength.x().front()), 0.0);
    EXPECT_EQ(wavelength.profile_value(wavelength.x().back()), 0.0);
    EXPECT_EQ(wavelength.profile_value(0.5), 0.0);
    EXPECT_EQ(wavelength.profile_value(1.5), 0.0);
    EXPECT_EQ(wavelength.profile_value(std::nan("")), 0.0);
    EXPECT_NEAR(wavelength.profile_value(1.0), 10.0, 1e-9);
    // 1.005 lies halfway between the node at 1.0 (weight 10) and the node at 1.01 (weight 9), so
    // linear interpolation gives 9.5. On the end nodes, outside the support and for NaN the value
    // is 0.
    EXPECT_NEAR(wavelength.profile_value(1.005), 9.5, 1e-9);
    // Just below the last node: the last interval, never one past the table.
    EXPECT_NEAR(wavelength.profile_value(std::nextafter(wavelength.x().back(), 0.0)), 0.0, 1e-9);
    // A one-node table has no interval to interpolate in, so its value is 0 even at the node.
    wavelength_smearing single;
    single.profile_range(0.0);
    EXPECT_EQ(single.profile_value(1.0), 0.0);
}

TEST(SmearingProfile, ReleaseIsHarmlessInAnyStateAndCopiesOwnTheirTables) {
    slit_smearing never_built;
    never_built.release();
    never_built.release();
    EXPECT_EQ(never_built.n(), 0);

    wavelength_smearing original;
    original.profile_range(0.1);
    // The copy must keep its 21 nodes and its peak of 10 after the original is released.
    const wavelength_smearing copy = original;
    original.release();
    EXPECT_EQ(original.n(), 0);
    EXPECT_EQ(copy.n(), 21);
    EXPECT_NEAR(copy.weights()[10], 10.0, 1e-9);

    // Tabulating again replaces the table.
    original.profile_range(0.2);
    original.profile_range(0.1);
    EXPECT_EQ(original.n(), 21);
}

// A slit parameter has no upper bound; its table stays bounded.
TEST(SlitSmearing, HugeSlitHasABoundedTable) {
    slit_smearing slit;
    slit.profile_range(1e6, 0.0);
    // With L = 0 the support ±5e5 is tabulated with a coarser step: 100001 nodes span 1e6 in steps
    // of 10.
    EXPECT_EQ(slit.n(), 100001);
    EXPECT_NEAR(slit.x().back(), 5e5, 1e-6);
    // With A and L both 1e308 the table collapses to a single node.
    slit.profile_range(1e308, 1e308);
    EXPECT_EQ(slit.n(), 1);
}

}  // namespace
}  // namespace vard5
