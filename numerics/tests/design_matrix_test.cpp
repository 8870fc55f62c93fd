/*
 * Checks the design-matrix routines: pticrk fills a column-major matrix with one row per
 * scattering point s and one column per kept knot r. Each element is a trapezoid weight times the
 * kernel at s*r, and the end conditions drop the first or the last knot. The slit and beam
 * fillers, desmi and the product pticr3 are each compared with that matrix, and a sphere with a
 * known analytic intensity supplies the physical reference. Further cases cover the small vector
 * helpers, shape checks and the progress message.
 */
#include "numerics/design_matrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "end_conditions_printer.hpp"
#include "kernel_test_tables.hpp"
#include "numerics/beam_profile.hpp"
#include "numerics/kernel.hpp"
#include "numerics/numerical_helpers.hpp"

namespace numerics {
namespace {

using test::gaussian;
using test::make_table;

// Equally spaced knots with both ends included. nr must be at least 2, since the step divides by
// nr - 1; knots(0, 100, 51) gives r[k] = 2k.
std::vector<double> knots(double rmin, double rmax, int nr) {
    std::vector<double> r(nr);
    for (int k = 0; k < nr; ++k) r[k] = rmin + k * (rmax - rmin) / (nr - 1);
    return r;
}

// Same spacing rule as knots, used for scattering points; points(0.01, 0.2, 7) steps by about
// 0.0317.
std::vector<double> points(double smin, double smax, int n) {
    std::vector<double> s(n);
    for (int i = 0; i < n; ++i) s[i] = smin + i * (smax - smin) / (n - 1);
    return s;
}

// The knots from knot izmin on, as the fill routines take them.
std::span<const double> free_knots(const std::vector<double>& r, const EndConditions& zero) {
    // izmin 1 keeps every knot, while izmin 2 drops r[0], so column j then sits at r[j + 1].
    return std::span<const double>(r).subspan(static_cast<std::size_t>(zero.izmin - 1));
}

// Element (row, j) of a column-major matrix with leading dimension n lies at row + j * n.
double row_sum(const std::vector<double>& a, int n, int ncols, int row) {
    double sum = 0.0;
    for (int j = 0; j < ncols; ++j) sum += a[row + j * n];
    return sum;
}

// One end-condition case with the column count and trapezoid weights it must produce.
struct EndCase {
    EndConditions zero;
    int ncols;
    // Trapezoid weights of the columns, in units of the knot spacing.
    double first_weight;
    double last_weight;
    // Sum of all weights in a row, e.g. {1, 1}: 0.5 + 49 * 1 + 0.5 = 50 over 51 columns.
    double row_sum_in_steps;
};

// Only the end conditions are printed, so the log names a failing case by izmin and izmax.
void PrintTo(const EndCase& c, std::ostream* out) { PrintTo(c.zero, out); }

class EndConditionColumns : public testing::TestWithParam<EndCase> {};

// K0 = 1 everywhere: every element is the trapezoid weight of its knot times the spacing.
TEST_P(EndConditionColumns, ColumnsAndTrapezoidWeightsFollowTheEndConditions) {
    const EndCase c = GetParam();
    const BasisFunctionTable form = make_table([](double) { return 1.0; }, 10.0);
    const int nr = 51;
    const std::vector<double> r = knots(0.0, 100.0, nr);
    const double dr = r[1] - r[0];
    const std::vector<double> s = points(0.01, 0.2, 7);
    const int n = static_cast<int>(s.size());
    // Each end set to 2 removes one column: 51 knots give 51, 50, 50 or 49 columns.
    ASSERT_EQ(column_count(nr, c.zero), c.ncols);
    std::vector<double> a(static_cast<std::size_t>(n * c.ncols));
    pticrk(a, free_knots(r, c.zero), s, c.ncols, n, 1, form, c.zero);
    for (int i = 0; i < n; ++i) {
        EXPECT_DOUBLE_EQ(a[i], c.first_weight * dr);
        EXPECT_DOUBLE_EQ(a[i + (c.ncols - 1) * n], c.last_weight * dr);
        // Column 1 is interior in every case, so its weight is always a full step.
        EXPECT_DOUBLE_EQ(a[i + n], dr);
        EXPECT_NEAR(row_sum(a, n, c.ncols, i), c.row_sum_in_steps * dr, 1e-12);
    }
}

// The name generator turns {1, 2} into izmin_1_izmax_2; a dropped end gives the new end column a
// full weight instead of a half.
INSTANTIATE_TEST_SUITE_P(EveryEnd, EndConditionColumns,
                         testing::Values(EndCase{{1, 1}, 51, 0.5, 0.5, 50.0},
                                         EndCase{{2, 2}, 49, 1.0, 1.0, 49.0},
                                         EndCase{{1, 2}, 50, 0.5, 1.0, 49.5},
                                         EndCase{{2, 1}, 50, 1.0, 0.5, 49.5}),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return end_conditions_name(info.param.zero);
                         });

TEST(DesignMatrix, PowerOfRMultipliesEachColumn) {
    const BasisFunctionTable plain = make_table(gaussian, 20.0);
    BasisFunctionTable cubed = plain;
    // ipow 3 should scale column j by the cube of its knot and change nothing else.
    cubed.ipow = 3;
    const EndConditions zero{2, 2};
    const std::vector<double> r = knots(0.0, 10.0, 11);
    const std::vector<double> s = points(0.0, 0.5, 5);
    const int ncols = column_count(11, zero);
    std::vector<double> a(5 * ncols);
    std::vector<double> b(5 * ncols);
    pticrk(a, free_knots(r, zero), s, ncols, 5, 1, plain, zero);
    pticrk(b, free_knots(r, zero), s, ncols, 5, 1, cubed, zero);
    for (int j = 0; j < ncols; ++j) {
        // izmin 2 drops r[0], so column j belongs to knot r[j + 1].
        const double rj = r[j + 1];
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(b[i + j * 5], a[i + j * 5] * rj * rj * rj);
    }
}

TEST(DesignMatrix, SecondRunFillsOnlyItsOwnRowsAndHalvesOnlyThem) {
    const BasisFunctionTable form = make_table(gaussian, 20.0);
    const EndConditions zero;
    const std::vector<double> r = knots(0.0, 10.0, 11);
    // Two runs sharing one matrix: rows 0 to 2 belong to run 1, rows 3 to 6 to run 2.
    const std::vector<double> s{0.0, 0.1, 0.2, 0.05, 0.15, 0.25, 0.35};
    const int n = 7;
    const int n1 = 3;
    // The -7 fill exposes any element that the second run writes outside its own rows.
    std::vector<double> a(n * 11, -7.0);
    // Run 2 with n1 = 3 may fill only rows 3 to 6, and the leading dimension stays s.size() = 7.
    pticrk(a, r, s, 11, n1, 2, form, zero);
    for (int j = 0; j < 11; ++j) {
        for (int i = 0; i < n1; ++i) EXPECT_EQ(a[i + j * n], -7.0);
        for (int i = n1; i < n; ++i) {
            // The knot spacing here is 1, so each element is just the trapezoid weight times the
            // kernel, with half weights only at the end knots.
            const double weight = (j == 0 || j == 10) ? 0.5 : 1.0;
            EXPECT_DOUBLE_EQ(a[i + j * n], weight * fp(form, s[i] * r[j]));
        }
    }
}

TEST(DesignMatrix, EmptyRunLeavesTheMatrixAlone) {
    const BasisFunctionTable form = make_table(gaussian, 20.0);
    const std::vector<double> r = knots(0.0, 10.0, 11);
    const std::vector<double> s = points(0.0, 0.5, 4);
    std::vector<double> a(4 * 11, -7.0);
    // Run 2 starts at row 4 of 4 points, so it holds no rows and must not write anything.
    pticrk(a, r, s, 11, 4, 2, form, EndConditions{});
    for (const double value : a) EXPECT_EQ(value, -7.0);
}

// The homogeneous sphere of radius R: p(r) = r^2 (1 - 3r/4R + r^3/16R^3) on [0, 2R] has
// I(s) = I(0) (3 (sin x - x cos x) / x^3)^2 with x = sR and I(0) = 4 pi R^3 / 3.
struct Sphere {
    static constexpr double radius = 50.0;
    static double p(double r) {
        const double u = r / radius;
        return r * r * (1 - 0.75 * u + u * u * u / 16);
    }
    // The sphere volume, which the existing formula takes as the intensity at s = 0.
    static double i0() { return 4 * std::numbers::pi * std::pow(radius, 3) / 3; }
    static double intensity(double s) {
        const double x = s * radius;
        const double amplitude =
            x < 1e-3 ? 1.0 - x * x / 10 : 3 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        return i0() * amplitude * amplitude;
    }
};

// The engine's table for arbitrary monodisperse systems: 12.5664 sin(x)/x up to the
// largest s * r.
BasisFunctionTable monodisperse_table(double xmax) {
    // The constant passes through float first, so the table carries its single-precision value.
    return make_table([](double x) { return static_cast<double>(12.5664f) * sinxx(x); }, xmax);
}

TEST(DesignMatrixPhysics, SphereDistributionGivesTheSphereIntensity) {
    const double dmax = 2 * Sphere::radius;
    const int nr = 101;
    const int n = 512;
    const std::vector<double> r = knots(0.0, dmax, nr);
    const std::vector<double> s = points(0.0, 20.0 / Sphere::radius, n);
    // The table must reach the largest s * r, here 0.4 * 100 = 40.
    const BasisFunctionTable form = monodisperse_table(s.back() * dmax);
    // p vanishes at both r = 0 and r = 2R (u = 2 gives 1 - 1.5 + 0.5 = 0), so dropping both end
    // knots loses nothing.
    const EndConditions zero{2, 2};
    const int ncols = column_count(nr, zero);
    std::vector<double> a(static_cast<std::size_t>(n * ncols));
    pticrk(a, free_knots(r, zero), s, ncols, n, 1, form, zero);

    std::vector<double> p(ncols);
    // Only interior knots r[1] to r[99] carry coefficients, matching the 99 columns.
    for (int j = 0; j < ncols; ++j) p[j] = Sphere::p(r[j + 1]);
    std::vector<double> fitted(n);
    pticr3(a, p, fitted);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "s R = " << s[i] * Sphere::radius);
        // The tolerance is relative to I(0), the largest intensity, so small values far out in s
        // are held to the same absolute bound.
        EXPECT_NEAR(fitted[i], Sphere::intensity(s[i]), 1e-5 * Sphere::i0());
    }
}

TEST(DesignMatrixPhysics, SlitRoutineWithoutSmearingEqualsTheUnsmearedMatrix) {
    const std::vector<double> r = knots(0.0, 100.0, 31);
    const std::vector<double> s = points(0.0, 0.2, 40);
    const BasisFunctionTable form = monodisperse_table(20.0);
    const EndConditions zero{2, 1};
    const int ncols = column_count(31, zero);
    std::vector<double> plain(40 * ncols);
    std::vector<double> slit(40 * ncols);
    pticrk(plain, free_knots(r, zero), s, ncols, 40, 1, form, zero);
    // Default smearing profiles make the slit filler agree with pticrk exactly, not just within
    // rounding.
    pticrd(slit, free_knots(r, zero), s, ncols, 40, 1, form, SmearingProfiles{}, zero);
    EXPECT_EQ(plain, slit);
}

TEST(DesignMatrixPhysics, PointBeamWithOneWavelengthEqualsTheUnsmearedMatrix) {
    const std::vector<double> r = knots(0.0, 100.0, 31);
    const std::vector<double> s = points(0.0, 0.2, 40);
    const BasisFunctionTable form = monodisperse_table(20.0);
    const EndConditions zero{1, 2};
    const int ncols = column_count(31, zero);
    SmearingProfiles sefun;
    // One wavelength at 1.0 with weight 1 and an all-zero radial profile leave the beam filler
    // nothing to smear.
    sefun.nl = 1;
    sefun.tl[0] = 1.0;
    sefun.wl[0] = 1.0;
    const BeamProfile beam;
    const RadialProfile prof{};
    std::vector<double> plain(40 * ncols);
    std::vector<double> beamed(40 * ncols);
    pticrk(plain, free_knots(r, zero), s, ncols, 40, 1, form, zero);
    pticrf(beamed, free_knots(r, zero), s, ncols, 40, 1, beam.nbeam, prof, beam.bstep, form, sefun,
           zero);
    for (std::size_t k = 0; k < plain.size(); ++k) {
        // The bound allows four units in the last place relative to each plain element.
        EXPECT_NEAR(beamed[k], plain[k],
                    4 * std::numeric_limits<double>::epsilon() * std::abs(plain[k]));
    }
}

TEST(DesignMatrix, BeamPixelIsTheStepTimesTheSpacingOfTheRunsFirstTwoPoints) {
    const BasisFunctionTable form = make_table(gaussian, 20.0);
    SmearingProfiles sefun;
    sefun.nl = 1;
    sefun.tl[0] = 1.0;
    sefun.wl[0] = 1.0;
    RadialProfile prof{};
    prof[1] = 1.0;
    prof[2] = 2.0;
    // Knots 0 to 3 with both ends dropped leave two columns at r = 1 and 2, all with weight 1 and
    // spacing 1.
    const std::vector<double> r = knots(0.0, 3.0, 4);
    // Run 1 spaced 0.1 apart, run 2 0.02 apart.
    const std::vector<double> s{0.1, 0.2, 0.3, 0.5, 0.52, 0.54};
    const EndConditions zero{2, 2};
    std::vector<double> a(6 * 2, 0.0);
    // Arguments read as 2 columns, run 2 beginning at row 3, nbeam 3 and beam step 2.5.
    pticrf(a, free_knots(r, zero), s, 2, 3, 2, 3, prof, 2.5, form, sefun, zero);
    for (int j = 0; j < 2; ++j) {
        for (int i = 3; i < 6; ++i) {
            EXPECT_DOUBLE_EQ(a[i + j * 6],
                             ak2(s[i], r[j + 1], (s[4] - s[3]) * 2.5, 3, prof, form, sefun));
        }
    }
}

TEST(Desmi, TrapezoidIntegralOfTheUnsmearedKernelOverAllKnots) {
    BasisFunctionTable form = monodisperse_table(20.0);
    form.ipow = 2;
    const std::vector<double> r = knots(0.0, 10.0, 21);
    std::vector<double> p(21);
    // Knots 0 to 10 are scaled by 10 so the sphere's p spans its full range [0, 2R].
    for (int k = 0; k < 21; ++k) p[k] = Sphere::p(r[k] * 10);
    const std::vector<double> s{0.0, 0.3, 1.1};
    std::vector<double> intensity(3);
    desmi(r, p, s, intensity, form);
    for (int i = 0; i < 3; ++i) {
        std::vector<double> integrand(21);
        // ipow 2 adds the factor r^2 to each term, and desmi must use every knot with trapezoid
        // weights.
        for (int k = 0; k < 21; ++k) integrand[k] = fp(form, s[i] * r[k]) * p[k] * r[k] * r[k];
        EXPECT_DOUBLE_EQ(intensity[i], trap(r, integrand));
    }
}

TEST(Desmi, EqualsTheDesignMatrixProductWhenBothEndsAreFree) {
    const BasisFunctionTable form = monodisperse_table(40.0);
    const std::vector<double> r = knots(0.0, 100.0, 41);
    std::vector<double> p(41);
    for (int k = 0; k < 41; ++k) p[k] = Sphere::p(r[k]);
    const std::vector<double> s = points(0.0, 0.4, 25);
    std::vector<double> a(25 * 41);
    // Default end conditions keep all 41 knots as columns, the only case where the matrix product
    // matches desmi's full-range integral.
    pticrk(a, r, s, 41, 25, 1, form, EndConditions{});
    std::vector<double> product(25);
    std::vector<double> transform(25);
    pticr3(a, p, product);
    desmi(r, p, s, transform, form);
    for (int i = 0; i < 25; ++i)
        EXPECT_NEAR(product[i], transform[i], 1e-12 * std::abs(transform[0]));
}

TEST(Pticr3, MultipliesAColumnMajorMatrix) {
    // A = [[1, 2, 3], [4, 5, 6]] stored by columns.
    const std::vector<double> a{1, 4, 2, 5, 3, 6};
    const std::vector<double> x{1, 0.5, -1};
    // The 99 fill shows that pticr3 overwrites y rather than adding to it.
    std::vector<double> y(2, 99.0);
    pticr3(a, x, y);
    EXPECT_DOUBLE_EQ(y[0], 1 + 1 - 3);
    EXPECT_DOUBLE_EQ(y[1], 4 + 2.5 - 6);
}

TEST(VectorHelpers, Pticr1AddsAScaledVector) {
    const std::vector<double> x{1, 2, 3};
    const std::vector<double> y{10, 20, 30};
    std::vector<double> z(3);
    // z = x + 0.5 * y, e.g. 1 + 0.5 * 10 = 6.
    pticr1(x, y, z, 0.5);
    EXPECT_EQ(z, (std::vector<double>{6, 12, 18}));
}

TEST(VectorHelpers, Pticr6StopsOncePastTheSinglePrecisionOverflowGuard) {
    // Below the guard, pticr6 is an ordinary dot product: 4 + 10 + 18 = 32.
    EXPECT_DOUBLE_EQ(pticr6(std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6}), 32.0);
    const std::vector<double> x{1e30, 1e30, 5.0};
    const std::vector<double> y{2.0, 1.0, 1.0};
    // The first product, 2e30, is already past the guard, so the expected value is that product
    // alone.
    EXPECT_DOUBLE_EQ(pticr6(x, y), 2e30);
    // 1.0e30 itself lies below its single-precision value, so the sum goes on.
    EXPECT_DOUBLE_EQ(
        pticr6(std::vector<double>{1e30, 1e15, 1e25}, std::vector<double>{1.0, 1.0, 1.0}),
        1e30 + 1e15 + 1e25);
}

TEST(VectorHelpers, ExtlinInterpolatesAndExtendsTheEndIntervals) {
    const std::vector<double> y{0.0, 1.0, 4.0, 9.0};
    // Reading y as samples at 1.0, 1.5, 2.0 and 2.5, 1.25 lies halfway between 0 and 1.
    EXPECT_DOUBLE_EQ(extlin(y, 1.0, 0.5, 2.0, 1.25), 0.5);
    EXPECT_DOUBLE_EQ(extlin(y, 1.0, 0.5, 2.0, 2.5), 9.0);
    // Past the last sample the final slope, (9 - 4) / 0.5 = 10, continues: 9 + 0.5 * 10 = 14.
    EXPECT_DOUBLE_EQ(extlin(y, 1.0, 0.5, 2.0, 3.0), 14.0);
    // Before the first sample the first slope, 2, continues: 0 - 1.0 * 2 = -2.
    EXPECT_DOUBLE_EQ(extlin(y, 1.0, 0.5, 2.0, 0.0), -2.0);
}

TEST(DesignMatrix, RejectsShapesThatDoNotFit) {
    const BasisFunctionTable form = make_table(gaussian, 20.0);
    const std::vector<double> r = knots(0.0, 10.0, 11);
    const std::vector<double> s = points(0.0, 0.5, 4);
    std::vector<double> a(4 * 11);
    const EndConditions zero;
    // In turn: a third run, more rows than points, more columns than knots, a single knot, and a
    // matrix too small for 4 * 11.
    EXPECT_THROW(pticrk(a, r, s, 11, 4, 3, form, zero), std::invalid_argument);
    EXPECT_THROW(pticrk(a, r, s, 11, 5, 1, form, zero), std::invalid_argument);
    EXPECT_THROW(pticrk(a, r, s, 12, 4, 1, form, zero), std::invalid_argument);
    EXPECT_THROW(pticrk(a, std::span(r).first(1), s, 1, 4, 1, form, zero), std::invalid_argument);
    std::vector<double> small(4 * 10);
    EXPECT_THROW(pticrk(small, r, s, 11, 4, 1, form, zero), std::invalid_argument);
    SmearingProfiles sefun;
    const RadialProfile prof{};
    // Run 2 here holds only row 3 of the four points.
    EXPECT_THROW(pticrf(a, r, s, 11, 3, 2, 1, prof, 1.0, form, sefun, zero), std::invalid_argument);
    // nbeam 25 is rejected, while 3 passes in the pixel test.
    EXPECT_THROW(pticrf(a, r, s, 11, 4, 1, 25, prof, 1.0, form, sefun, zero),
                 std::invalid_argument);
    std::vector<double> y(3);
    // Five elements cannot hold the 3 x 2 matrix that y and x imply.
    EXPECT_THROW(pticr3(std::span(a).first(5), std::span(r).first(2), y), std::invalid_argument);
}

TEST(DesignMatrix, InteractiveEngineAnnouncesTheWait) {
    const BasisFunctionTable form = make_table(gaussian, 20.0);
    const std::vector<double> r = knots(0.0, 10.0, 11);
    const std::vector<double> s = points(0.0, 0.5, 4);
    std::vector<double> a(4 * 11);
    // The message goes to stdout, so it is captured and compared byte for byte, newline included.
    testing::internal::CaptureStdout();
    pticrk(a, r, s, 11, 4, 1, form, EndConditions{});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " Evaluating design matrix. Please wait...\n");
}

}  // namespace
}  // namespace numerics
