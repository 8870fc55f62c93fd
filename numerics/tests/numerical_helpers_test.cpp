/*
 * Exercises the numerical helpers one group at a time: sort3 sorting a key array while carrying
 * two companion arrays, the small-argument switches of sinxx, sphamp and siint, trapezoid and
 * Simpson-type integration, straight-line least squares, extrema and a norm of widely scaled
 * values. Most tests compare against values worked by hand or in closed form. Parameterised suites
 * print and name their cases through the test_support helpers. Several tests check that mismatched
 * or empty inputs throw std::invalid_argument or give zero.
 */
#include "numerics/numerical_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support/case_text.hpp"

namespace {

using numerics::alin;
using numerics::f01norm2;
using numerics::minmax;
using numerics::simps;
using numerics::sinxx;
using numerics::siint;
using numerics::sort3;
using numerics::sphamp;
using numerics::trap;

// ---- sort3 ----

TEST(Sort3, SortsKeysAndCarriesCompanions) {
    std::vector<double> a{3, 1, 2};
    // Character literals convert to their codes, so the companions keep the order a < b < c and
    // must follow their keys.
    std::vector<double> b{'c', 'a', 'b'};
    std::vector<double> c{30, 10, 20};
    sort3(a, b, c);
    EXPECT_EQ(a, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(b, (std::vector<double>{'a', 'b', 'c'}));
    EXPECT_EQ(c, (std::vector<double>{10, 20, 30}));
}

TEST(Sort3, LeavesSortedArrayAsItIs) {
    std::vector<double> a{-1, 0, 2.5, 7, 9};
    std::vector<double> b{1, 2, 3, 4, 5};
    std::vector<double> c = b;
    sort3(a, b, c);
    EXPECT_EQ(a, (std::vector<double>{-1, 0, 2.5, 7, 9}));
    EXPECT_EQ(b, (std::vector<double>{1, 2, 3, 4, 5}));
}

// Equal keys leave in the heapsort's order, which differs from the input order; the
// expected companions were traced by hand through the sort's steps.
struct TieCase {
    std::vector<double> keys;
    std::vector<double> sorted_keys;
    std::vector<double> companion_order;  // input positions of the sorted elements
};

// Lets gtest print a failing case by its keys alone, through test_support::exact.
void PrintTo(const TieCase& tc, std::ostream* out) { *out << "keys " << test_support::exact(tc.keys); }

class Sort3Ties : public testing::TestWithParam<TieCase> {};

TEST_P(Sort3Ties, EqualKeysLeaveInHeapsortOrder) {
    const TieCase& tc = GetParam();
    std::vector<double> a = tc.keys;
    std::vector<double> b(a.size()), c(a.size());
    // b holds each element's input position and c that position plus 100, so after sorting c must
    // still equal 100 + b wherever a triple stayed together.
    for (std::size_t i = 0; i < a.size(); ++i) {
        b[i] = static_cast<double>(i);
        c[i] = 100.0 + static_cast<double>(i);
    }
    sort3(a, b, c);
    EXPECT_EQ(a, tc.sorted_keys);
    EXPECT_EQ(b, tc.companion_order);
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i], 100.0 + b[i]);
}

// Each companion_order lists input positions in sorted order; keys 2, 1, 2, 1 come out from
// positions 1, 3, 2, 0, so neither pair of equal keys keeps its input order.
INSTANTIATE_TEST_SUITE_P(Cases, Sort3Ties,
                         testing::Values(TieCase{{1, 1, 1}, {1, 1, 1}, {1, 2, 0}},
                                         TieCase{{2, 1, 2, 1}, {1, 1, 2, 2}, {1, 3, 2, 0}},
                                         TieCase{{5, 5}, {5, 5}, {1, 0}}),
                         [](const testing::TestParamInfo<TieCase>& info) {
                             // Names each instance from its keys through test_support::as_name, so
                             // every case reports under its own name.
                             std::string name = "keys";
                             for (const double key : info.param.keys) name += "_" + test_support::as_name(key);
                             return name;
                         });

TEST(Sort3, RandomKeysWithManyTiesKeepTriplesTogether) {
    // A fixed seed keeps the keys reproducible; drawing from only ten values forces many ties once
    // n exceeds ten.
    std::mt19937 generator(12345);
    std::uniform_int_distribution<int> key(0, 9);
    for (int n : {2, 3, 7, 64, 513}) {
        std::vector<double> a(n), b(n), c(n);
        for (int i = 0; i < n; ++i) {
            a[i] = key(generator);
            b[i] = i;
            c[i] = 2.0 * i;
        }
        const std::vector<double> original = a;
        sort3(a, b, c);
        for (int i = 1; i < n; ++i) EXPECT_LE(a[i - 1], a[i]) << "n = " << n;
        // seen proves that b is a permutation of the input positions, so no element was dropped or
        // duplicated, and each key and c value is checked against the position it came from.
        std::vector<bool> seen(n, false);
        for (int i = 0; i < n; ++i) {
            const int from = static_cast<int>(b[i]);
            ASSERT_FALSE(seen[from]);
            seen[from] = true;
            EXPECT_EQ(a[i], original[from]);
            EXPECT_EQ(c[i], 2.0 * from);
        }
    }
}

TEST(Sort3, NoOrOnePointIsLeftAlone) {
    std::vector<double> empty;
    sort3(empty, empty, empty);
    std::vector<double> a{4}, b{5}, c{6};
    sort3(a, b, c);
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(c[0], 6);
}

TEST(Sort3, RefusesArraysOfDifferentLengths) {
    std::vector<double> a{2, 1}, b{1, 2}, c{1};
    EXPECT_THROW(sort3(a, b, c), std::invalid_argument);
    // a is unchanged, so the lengths are checked before any element moves.
    EXPECT_EQ(a, (std::vector<double>{2, 1}));
}

// ---- sinxx and sphamp ----

double sinxx_series(double x) { return (0.008333333333333333 * x * x - 0.16666666666666666) * x * x + 1.0; }
// Truncated power series of sphamp_closed, the form the tests expect below 0.1.
double sphamp_series(double x) { return (0.0035714285714 * x * x - 0.1) * x * x + 1.0; }
double sphamp_closed(double x) { return 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x); }

// EXPECT_EQ demands bit-identical results, so sinxx must evaluate the same polynomial and quotient
// as written here; 0.01 itself still takes the series.
TEST(Sinxx, UsesSeriesUpToHundredthAndQuotientBeyond) {
    EXPECT_EQ(sinxx(0.0), 1.0);
    EXPECT_EQ(sinxx(0.01), sinxx_series(0.01));
    EXPECT_EQ(sinxx(0.005), sinxx_series(0.005));
    // 0.0100001 lies just past the switch and already takes the quotient.
    for (double x : {0.0100001, 0.5, 3.0, std::acos(-1.0), 100.0, 1e6}) {
        EXPECT_EQ(sinxx(x), std::sin(x) / x) << x;
    }
}

// Near the switch the two forms differ by less than 1e-15, so the change of branch leaves no
// visible step.
TEST(Sinxx, SeriesAgreesWithQuotientAtTheSwitch) {
    EXPECT_NEAR(sinxx(0.01), std::sin(0.01) / 0.01, 1e-15);
    EXPECT_NEAR(sinxx(1e-3), std::sin(1e-3) / 1e-3, 1e-16);
}

// 0.1 is where the closed form begins; 0.0999 still takes the series.
TEST(Sphamp, UsesSeriesBelowTenthAndClosedFormFromThere) {
    EXPECT_EQ(sphamp(0.0), 1.0);
    EXPECT_EQ(sphamp(0.05), sphamp_series(0.05));
    EXPECT_EQ(sphamp(0.0999), sphamp_series(0.0999));
    for (double x : {0.1, 1.0, 4.493409457909064, 20.0, 1e4}) EXPECT_EQ(sphamp(x), sphamp_closed(x)) << x;
}

TEST(Sphamp, SmallAndLargeArgumentsBehaveAsTheSphere) {
    // Just below and at 0.1 the two forms agree to 1e-8.
    EXPECT_NEAR(sphamp(0.0999999), sphamp(0.1), 1e-8);
    // The first zero of the amplitude is at tan x = x.
    EXPECT_NEAR(sphamp(4.493409457909064), 0.0, 1e-15);
    // Far out the amplitude falls off as 3 cos x / x^2 in magnitude.
    const double x = 1e4;
    // At x = 1e4 the remaining sin term is of order 3e-12, which the 1e-11 tolerance covers.
    EXPECT_NEAR(sphamp(x), -3.0 * std::cos(x) / (x * x), 1e-11);
}

// ---- siint ----

struct SiCase {
    double x;
    double si;  // reference value of Si(x)
};

void PrintTo(const SiCase& c, std::ostream* out) { *out << "x " << test_support::exact(c.x); }

// The power series below 1 is exact to rounding; from 1 on, the short rational forms of
// the auxiliary functions give Si to within 2e-4 (the largest error, 1.8e-4, is near 6.7).
double siint_tolerance(double x) { return x < 1.0 ? 2e-16 : 2e-4; }

class SiintValues : public testing::TestWithParam<SiCase> {};

// The second check requires siint(-x) to be the exact negative of siint(x), bit for bit.
TEST_P(SiintValues, MatchesTheSineIntegralToTheAccuracyOfItsApproximation) {
    const SiCase& c = GetParam();
    EXPECT_NEAR(siint(c.x), c.si, siint_tolerance(c.x));
    EXPECT_EQ(siint(-c.x), -siint(c.x));
}

// Reference values of Si; cases below 1 test the series and the rest the rational form, each under
// siint_tolerance.
INSTANTIATE_TEST_SUITE_P(Table, SiintValues,
                         testing::Values(SiCase{0.1, 0.09994446110827695570}, SiCase{0.5, 0.49310741804306668916},
                                         SiCase{0.9, 0.86047071074529295210}, SiCase{1.0, 0.94608307036718301494},
                                         SiCase{1.5, 1.32468353117211968037}, SiCase{2.0, 1.60541297680269484858},
                                         SiCase{5.0, 1.54993124494467413727}, SiCase{10.0, 1.65834759421887404933},
                                         SiCase{20.0, 1.54824170104343984016},
                                         SiCase{100.0, 1.56222546688905629335}),
                         [](const testing::TestParamInfo<SiCase>& info) {
                             return "x_" + test_support::as_name(info.param.x);
                         });

TEST(Siint, OneTakesTheRationalForm) {
    // The series would give Si(1) to rounding; the rational form is off by 2.1e-8 there.
    const double exact = 0.94608307036718301494;
    EXPECT_GT(std::abs(siint(1.0) - exact), 1e-9);
    EXPECT_NEAR(siint(1.0), exact, 1e-7);
    // Since the derivative of Si is sin x / x, stepping 1e-7 below 1 lowers Si by about 1e-7 sin
    // 1; matching that to 1e-14 shows the series, not the rational form, applies just below 1.
    EXPECT_NEAR(siint(0.9999999), exact - 1e-7 * std::sin(1.0), 1e-14);
}

// At 1e-20 every higher series term is far below half an ulp of x, so the result must equal x
// exactly.
TEST(Siint, TinyAndZeroArgumentsReturnThemselves) {
    EXPECT_EQ(siint(1e-20), 1e-20);
    EXPECT_EQ(siint(-1e-20), -1e-20);
    EXPECT_EQ(siint(0.0), 0.0);
    EXPECT_EQ(siint(-2.0), -siint(2.0));
}

// ---- trap and simps ----

// Coefficients c0 + c1 x + c2 x^2 + c3 x^3.
struct Polynomial {
    double c0, c1, c2, c3;
    // Horner evaluation of the cubic.
    double operator()(double x) const { return ((c3 * x + c2) * x + c1) * x + c0; }
    double integral(double a, double b) const {
        auto antiderivative = [&](double x) {
            // Nested form of c0 x + c1 x^2 / 2 + c2 x^3 / 3 + c3 x^4 / 4.
            return ((c3 / 4 * x + c2 / 3) * x + c1 / 2) * x * x + c0 * x;
        };
        return antiderivative(b) - antiderivative(a);
    }
};

TEST(Trap, TableOfCurves) {
    struct Case {
        std::vector<double> x, y;
        double expected;
    };
    // {0, 1, 3} with constant 1 integrates to the span 3; one point or none spans nothing and
    // gives 0.
    const std::vector<Case> cases{
        {{0, 1, 3}, {1, 1, 1}, 3.0},
        {{2}, {5}, 0.0},
        {{}, {}, 0.0},
        {{0, 2}, {1, 3}, 4.0},
        {{-1, 0.5, 1, 4}, {-2, 1, 2, 8}, 15.0},  // the line 2x on an uneven grid
        {{0, 0.5, 1}, {0, 0.25, 1}, 0.375},      // x^2: 1/3 + h^2/6 with h = 1/2
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(trap(c.x, c.y), c.expected) << c.x.size() << " points";
}

TEST(Trap, RefusesArraysOfDifferentLengths) {
    std::vector<double> x{0, 1}, y{1};
    EXPECT_THROW(trap(x, y), std::invalid_argument);
}

TEST(Simps, SpecialCounts) {
    // A constant curve of n points must give (n - 1) h whatever rule its count selects; two points
    // {1, 3} with h = 2 give the trapezoid 2 * (1 + 3) / 2 = 4.
    EXPECT_DOUBLE_EQ(simps(1.0, std::vector<double>{1, 1, 1, 1}), 3.0);
    EXPECT_DOUBLE_EQ(simps(0.7, std::vector<double>(6, 1.0)), 5 * 0.7);
    EXPECT_EQ(simps(1.0, std::vector<double>{4}), 0.0);
    EXPECT_EQ(simps(1.0, std::vector<double>{}), 0.0);
    EXPECT_DOUBLE_EQ(simps(2.0, std::vector<double>{1, 3}), 4.0);
}

// From three points on, every rule of simps integrates cubics exactly; two points
// integrate lines exactly.
TEST(Simps, IntegratesPolynomialsExactly) {
    const std::vector<Polynomial> cubics{{1, 0, 0, 0}, {0.5, -2, 0, 0}, {1, 2, -3, 0}, {-1, 0.5, 2, 1.5}};
    const double start = -0.3, h = 0.25;
    for (int n = 2; n <= 12; ++n) {
        for (const Polynomial& p : cubics) {
            // Two points integrate only lines exactly, so quadratic and cubic cases are skipped
            // there.
            if (n == 2 && (p.c2 != 0 || p.c3 != 0)) continue;
            std::vector<double> y(n);
            for (int i = 0; i < n; ++i) y[i] = p(start + i * h);
            // The exact integral runs over (n - 1) h, from start to the last sample.
            EXPECT_NEAR(simps(h, y), p.integral(start, start + (n - 1) * h), 1e-13) << "n = " << n;
        }
    }
}

TEST(Simps, SixPointRuleIsNotSimpsonOnAQuartic) {
    // x^4 over 0..5 is 625; the six-point weights give 1885/3, not the exact value.
    std::vector<double> y(6);
    for (int i = 0; i < 6; ++i) y[i] = std::pow(i, 4);
    // With the first weight 1 (its sample is 0 here), the six weights 1, 3.875, 2.625, 2.625,
    // 3.875, 1 over 3 sum to 5, so a constant curve gives 5h as in SpecialCounts.
    EXPECT_DOUBLE_EQ(simps(1.0, y), (3.875 * 1 + 2.625 * 16 + 2.625 * 81 + 3.875 * 256 + 625) / 3.0);
}

// ---- alin ----

TEST(Alin, FitsLines) {
    struct Case {
        int n, first;
        std::vector<double> x, y;
        double slope, intercept;
    };
    // For the third case mean x = 1.5, mean y = 0.5, sum of (x - 1.5)(y - 0.5) = -1 and sum of (x
    // - 1.5)^2 = 5, so slope -0.2 and intercept 0.5 + 0.2 * 1.5 = 0.8.
    const std::vector<Case> cases{
        {3, 0, {1, 2, 3}, {2, 4, 6}, 2.0, 0.0},
        {3, 1, {9, 1, 2, 3, 9}, {-5, 1, 3, 5, 50}, 2.0, -1.0},  // only the points 1..3 count
        {4, 0, {0, 1, 2, 3}, {1, 0, 1, 0}, -0.2, 0.8},           // least squares, not interpolation
        {2, 0, {-1, 1}, {3, 3}, 0.0, 3.0},
    };
    for (const Case& c : cases) {
        // alin takes the point count n and the index of the first point, fitting x[first] to
        // x[first + n - 1].
        const numerics::Line line = alin(c.n, c.first, c.x, c.y);
        EXPECT_NEAR(line.slope, c.slope, 1e-14);
        EXPECT_NEAR(line.intercept, c.intercept, 1e-14);
    }
}

TEST(Alin, OnePointOrEqualAbscissaeGiveNaN) {
    std::vector<double> x{2, 2, 2}, y{1, 2, 3};
    // A single point or three equal abscissae determine no slope; alin returns NaN instead of
    // throwing.
    EXPECT_TRUE(std::isnan(alin(1, 0, x, y).slope));
    EXPECT_TRUE(std::isnan(alin(3, 0, x, y).intercept));
}

TEST(Alin, RefusesPointsOutsideTheArrays) {
    std::vector<double> x{1, 2, 3}, y{1, 2, 3};
    // Starting at 1 with 3 points would reach index 3 of a three-element array; negative counts
    // and starts, and a y shorter than the range, throw as well.
    EXPECT_THROW(alin(3, 1, x, y), std::invalid_argument);
    EXPECT_THROW(alin(-1, 0, x, y), std::invalid_argument);
    EXPECT_THROW(alin(2, -1, x, y), std::invalid_argument);
    std::vector<double> short_y{1, 2};
    EXPECT_THROW(alin(3, 0, x, short_y), std::invalid_argument);
}

// ---- minmax ----

TEST(Minmax, FindsExtrema) {
    struct Case {
        std::vector<double> x;
        double min, max;
    };
    const std::vector<Case> cases{
        {{2, 5, -1, 5}, -1, 5},
        {{7}, 7, 7},
        {{3, 2, 1}, 1, 3},
        {{1, 2, 3}, 1, 3},
        {{-0.0, -1e300, 1e300}, -1e300, 1e300},
    };
    for (const Case& c : cases) {
        const numerics::Extrema e = minmax(c.x);
        EXPECT_EQ(e.min, c.min);
        EXPECT_EQ(e.max, c.max);
    }
}

TEST(Minmax, RefusesEmptyArray) { EXPECT_THROW(minmax(std::vector<double>{}), std::invalid_argument); }

// ---- f01norm2 ----

TEST(F01norm2, NormWithoutOverflowOrUnderflow) {
    struct Case {
        std::vector<double> x;
        double norm;
        double relative_tolerance;
    };
    const double largest = std::numeric_limits<double>::max();
    // Squaring 3e200 overflows and squaring 3e-200 underflows in double precision, so these norms
    // come out right only if the squares are never formed unscaled; largest / 2 puts the norm
    // itself near the top of the range.
    const std::vector<Case> cases{
        {{3e200, 4e200}, 5e200, 1e-15},
        {{3e-200, 4e-200}, 5e-200, 1e-15},
        {{3e-310, -4e-310}, 5e-310, 1e-9},  // subnormal values
        {{largest / 2, largest / 2}, largest / std::sqrt(2.0), 1e-15},
        {{1e300, 1e-300, -1e-300}, 1e300, 1e-15},
        {{1, 2, 2}, 3, 1e-15},
        {{-7}, 7, 0},
        {{1e-30, 1}, 1.0, 1e-15},
    };
    for (const Case& c : cases) {
        const double norm = f01norm2(c.x);
        EXPECT_TRUE(std::isfinite(norm));
        // The tolerance is relative, multiplied by the expected norm, so the zero tolerance of
        // {-7} demands exactly 7.
        EXPECT_NEAR(norm, c.norm, c.relative_tolerance * c.norm) << c.x[0];
    }
}

TEST(F01norm2, ZeroAndEmptyArraysGiveZero) {
    // All-zero, empty and single-zero arrays must all give exactly 0.
    EXPECT_EQ(f01norm2(std::vector<double>{0, 0}), 0.0);
    EXPECT_EQ(f01norm2(std::vector<double>{}), 0.0);
    EXPECT_EQ(f01norm2(std::vector<double>{0}), 0.0);
}

}  // namespace
