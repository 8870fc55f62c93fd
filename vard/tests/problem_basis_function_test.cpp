/*
 * Checks the engine's basis functions directly, without child processes: the power of r each
 * system type uses, basis_value against closed forms written here, the table that fill_basis_table
 * builds and fp interpolates, the real-space knots and free-value count, the default number of
 * knots, and the Dmax*Smin range warning. The constants are written as float literals because the
 * engine's values equal single-precision constants widened to double, and several checks compare
 * exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/basis_function.hpp"
#include "numerics/numerical_helpers.hpp"
#include "problem.hpp"
#include "problem_definition.hpp"
#include "util/build_variant.hpp"

// The system types' basis functions and powers of r, the real-space grid, the default number
// of knots and the warning rule of the real-space range.

namespace vard {
namespace {

constexpr double pi = std::numbers::pi;

// The closed forms the tables stand for, written out independently of the engine's helpers.
double sphere_amplitude(double x) { return 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x); }

// Long cylinders use power 1 for both RAD56 values, while shells go from 2 at RAD56 0 to 4 at
// RAD56 0.2.
TEST(BasisPowerTest, PowerOfEachSystemType) {
    const struct {
        int job;
        double rad56;
        int power;
    } cases[] = {
        {monodisperse, 0.0, 0},     {sphere_polydisperse, 0.0, 3}, {flat_particles, 0.0, 0},
        {rod_like_particles, 0.0, 0}, {long_cylinders, 0.0, 1},    {long_cylinders, 25.0, 1},
        {spherical_shells, 0.0, 2}, {spherical_shells, 0.2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "JOB " << c.job << " RAD56 " << c.rad56);
        EXPECT_EQ(basis_power(c.job, c.rad56), c.power);
    }
}

// Each form is checked at five arguments with a relative tolerance of 1e-9 times (1 + |f|). The
// cases hold plain function pointers, so the lambdas capture nothing, and the thick-shell form
// writes 1 + t and 1 - t as the literals 1.2 and 0.8.
TEST(BasisValueTest, ClosedFormsAwayFromZero) {
    const double t = 0.2;
    const struct {
        const char* name;
        int job;
        double rad56;
        double (*expected)(double x);
    } cases[] = {
        {"sphere distances", monodisperse, 0.0, [](double x) { return 12.5664f * std::sin(x) / x; }},
        {"sphere volumes", sphere_polydisperse, 0.0,
         [](double x) { return 4.1888f * sphere_amplitude(x) * sphere_amplitude(x); }},
        {"flat particles", flat_particles, 0.0, [](double x) { return 3.1416f * std::cos(x); }},
        {"rods", rod_like_particles, 0.0, [](double x) { return 6.2832f * std::cyl_bessel_j(0.0, x); }},
        {"thin shells", spherical_shells, 0.0,
         [](double x) { return 12.5664f * std::sin(x) / x * std::sin(x) / x; }},
        {"shells of relative thickness 0.2", spherical_shells, t,
         [](double x) {
             // Outer and inner sphere amplitudes, weighted by 1.2^3 = 1.728 and 0.8^3 = 0.512.
             const double a = 1.728 * sphere_amplitude(1.2 * x) - 0.512 * sphere_amplitude(0.8 * x);
             return 1.3963f * a * a;
         }},
    };
    for (const auto& c : cases) {
        for (const double x : {0.3, 1.0, 4.7, 12.0, 40.0}) {
            SCOPED_TRACE(testing::Message() << c.name << " at x = " << x);
            EXPECT_NEAR(basis_value(c.job, c.rad56, x), c.expected(x), 1e-9 * (1.0 + std::abs(c.expected(x))));
        }
    }
}

TEST(BasisValueTest, LongCylindersFromTheSineIntegral) {
    // Si(x) by a fine Simpson rule, independent of the engine's series.
    const auto si = [](double x) {
        // Composite Simpson rule on [0, x] with an even 20000 intervals. sin(t)/t is taken as 1 at
        // t = 0, which gives the leading 1.0, and interior points alternate the weights 4 and 2.
        const int n = 20000;
        const double h = x / n;
        double sum = 1.0 + std::sin(x) / x;
        for (int k = 1; k < n; ++k) sum += (k % 2 == 1 ? 4.0 : 2.0) * std::sin(k * h) / (k * h);
        return sum * h / 3.0;
    };
    // At x = 0 the value is exactly the limit 1.
    EXPECT_EQ(basis_value(long_cylinders, 10.0, 0.0), 1.0);
    for (const double x : {0.5, 2.0, 9.0, 30.0}) {
        SCOPED_TRACE(x);
        const double half = std::sin(x / 2) / (x / 2);
        // Exact equality: basis_value must compute this very expression from the engine's siint.
        EXPECT_EQ(basis_value(long_cylinders, 10.0, x), 2.0 * numerics::siint(x) / x - half * half);
        // The engine's Si is good to about 2e-4 beyond x = 1.
        EXPECT_NEAR(basis_value(long_cylinders, 10.0, x), 2.0 * si(x) / x - half * half, 4e-4 / x);
    }
    // The limit at 0 joins the values just beside it.
    EXPECT_NEAR(basis_value(long_cylinders, 10.0, 1e-4), 1.0, 1e-8);
}

// Each forward value equals a float constant widened to double, so exact comparison holds; the
// last check pins that widened value.
TEST(BasisValueTest, ForwardValuesUseTheSinglePrecisionConstants) {
    EXPECT_EQ(basis_value(monodisperse, 0.0, 0.0), static_cast<double>(12.5664f));
    EXPECT_EQ(basis_value(sphere_polydisperse, 0.0, 0.0), static_cast<double>(4.1888f));
    EXPECT_EQ(basis_value(flat_particles, 0.0, 0.0), static_cast<double>(3.1416f));
    EXPECT_EQ(basis_value(rod_like_particles, 0.0, 0.0), static_cast<double>(6.2832f));
    EXPECT_EQ(basis_value(spherical_shells, 0.0, 0.0), static_cast<double>(12.5664f));
    // (1.2^3 - 0.8^3)^2 times the shell constant.
    EXPECT_NEAR(basis_value(spherical_shells, 0.2, 0.0), 1.3963f * 1.216 * 1.216, 1e-12);
    EXPECT_EQ(static_cast<double>(12.5664f), 12.566399574279785);
}

// Tables of 2500, 100 and 2 knots over [0, 25]. The step is 25/(ntab - 1), e.g. 25 for two knots,
// and rstep is its reciprocal. The -7 fill marks slots that fill_basis_table must leave alone.
TEST(BasisTableTest, TabulatesOverTheWholeRangeWithTheCurrentCount) {
    for (const int ntab : {2500, 100, 2}) {
        SCOPED_TRACE(ntab);
        numerics::BasisFunctionTable form;
        form.ntab = ntab;
        form.tab.fill(-7.0);
        fill_basis_table(form, sphere_polydisperse, 0.0, 25.0);
        EXPECT_EQ(form.step, 25.0 / (ntab - 1));
        EXPECT_EQ(form.rstep, 1.0 / form.step);
        EXPECT_EQ(form.tab[0], basis_value(sphere_polydisperse, 0.0, 0.0));
        EXPECT_EQ(form.tab[ntab - 1], basis_value(sphere_polydisperse, 0.0, (ntab - 1) * form.step));
        // Values beyond the count are not touched.
        if (ntab < numerics::BasisFunctionTable::capacity) {
            EXPECT_EQ(form.tab[ntab], -7.0);
        }
    }
}

TEST(BasisTableTest, LookupFollowsTheFunction) {
    numerics::BasisFunctionTable form;
    fill_basis_table(form, monodisperse, 0.0, 0.3 * 80.0);
    for (const double x : {0.0, 1.234, 10.0, 23.9}) {
        SCOPED_TRACE(x);
        // Linear interpolation over steps of about 0.01.
        EXPECT_NEAR(numerics::fp(form, x), basis_value(monodisperse, 0.0, x), 2e-4);
    }
}

// Knots run from rmin by r_step, so r[17] is 27. nf is nr + 2 - izmin - izmax, so {1, 1} gives 51
// and {2, 2} gives 49.
TEST(RealSpaceGridTest, KnotsAndFreeValues) {
    const struct {
        numerics::EndConditions zero;
        int nf;
    } cases[] = {{{1, 1}, 51}, {{2, 1}, 50}, {{1, 2}, 50}, {{2, 2}, 49}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zero.izmin << c.zero.izmax);
        Problem problem;
        problem.rmin = 10.0;
        problem.rmax = 60.0;
        problem.nr = 51;
        problem.r_step = 1.0;
        make_real_space_grid(problem, c.zero);
        ASSERT_EQ(problem.r.size(), 51u);
        EXPECT_EQ(problem.r.front(), 10.0);
        EXPECT_EQ(problem.r[17], 27.0);
        EXPECT_EQ(problem.r.back(), 60.0);
        EXPECT_EQ(problem.nf, c.nf);
    }
}

// Up to 60 data points the default equals the count. Above that it grows more slowly (100 gives
// 81, 512 gives 181) and stops at the build's limit of 256.
TEST(DefaultRealSpacePointsTest, FromTheNumberOfDataPoints) {
    const struct {
        std::size_t points;
        int knots;
    } cases[] = {
        {5, 5},     {20, 20},   {40, 40},   {41, 41},   {60, 60},  {100, 81},
        {120, 81},  {400, 161}, {512, 181}, {1024, 251}, {1100, 256}, {5000, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(default_real_space_points(c.points), c.knots);
    }
}

TEST(DefaultRealSpacePointsTest, InteractiveBuildAllowsTwoHundredFiftySixKnots) {
    EXPECT_EQ(util::build_variant().real_space_point_limit, 256);
    EXPECT_TRUE(util::build_variant().kernel_storage_file);
}

// The threshold is pi rounded to float: a product exactly at that value does not warn, while the
// double 3.1416 just above it does. 0.004 with 1000 warns, 0.004 with 80 does not, and a zero
// first factor does not warn even with 1e9.
TEST(RangeWarningTest, ComparesWithPiInSinglePrecision) {
    const double single_pi = static_cast<double>(3.1416f);
    EXPECT_EQ(single_pi, 3.1415998935699463);
    EXPECT_FALSE(dmax_smin_exceeds_pi(1.0, single_pi));
    EXPECT_TRUE(dmax_smin_exceeds_pi(1.0, 3.1416));
    EXPECT_TRUE(dmax_smin_exceeds_pi(0.004, 1000.0));
    EXPECT_FALSE(dmax_smin_exceeds_pi(0.004, 80.0));
    EXPECT_FALSE(dmax_smin_exceeds_pi(0.0, 1e9));
}

}  // namespace
}  // namespace vard
