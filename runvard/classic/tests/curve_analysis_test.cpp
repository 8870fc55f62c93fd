/*
 * Tests the curve-analysis helpers through plain and parameterized gtest cases: how many leading
 * intensities trimmed_count keeps, the Rg and limit from radius_of_gyration for a given value, a
 * fitted sphere and too few points, where points_within stops counting, and the fixed-length name
 * that default_output_name derives from a data path.
 */
#include "runvard/curve_analysis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runvard/classic_options.hpp"
#include "test_support/case_text.hpp"
#include "util/text.hpp"

namespace {

struct TrimCase {
    std::vector<double> intensity;
    int kept;
};

// Lets gtest show a failing case by its intensities written exactly, so nearby values are not
// confused.
void PrintTo(const TrimCase& c, std::ostream* out) { *out << "intensities " << test_support::exact(c.intensity); }

// Builds each case's test name from its values; the empty list gets a name of its own.
std::string intensities_name(const ::testing::TestParamInfo<TrimCase>& info) {
    if (info.param.intensity.empty()) return "no_intensities";
    std::string name = "intensities";
    for (const double value : info.param.intensity) name += "_" + test_support::as_name(value);
    return name;
}

class TailTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TailTrim, DropsTheNegativeTail) { EXPECT_EQ(runvard::trimmed_count(GetParam().intensity), GetParam().kept); }

// A single negative between positives, as in {3,-1,2}, keeps all three, while a trailing negative,
// as in {3,1,-2}, is dropped; a NaN followed by a negative keeps 2.
INSTANTIATE_TEST_SUITE_P(Cases, TailTrim,
                         ::testing::Values(TrimCase{{5, 4, 1, -2, 1}, 3}, TrimCase{{-1, -2, -3}, 0},
                                           TrimCase{{3, 2, 1}, 3}, TrimCase{{3, -1, 2}, 3},
                                           TrimCase{{3, 1, -2}, 2}, TrimCase{{}, 0},
                                           TrimCase{{3, std::numeric_limits<double>::quiet_NaN(), -1}, 2}),
                         intensities_name);

// Samples count points with q from 1.5/(radius·count) up to 1.5/radius, so x = q·radius ends at
// 1.5; the intensity is 1000 times the squared sphere amplitude 3(sin x − x cos x)/x³. With radius
// 30 and 40 points, q runs from 0.00125 to 0.05.
std::vector<double> sphere_points(double radius, int count, std::vector<double>& s) {
    std::vector<double> intensity;
    for (int i = 1; i <= count; ++i) {
        const double q = 0.5 / radius * i / count * 3.0;
        const double x = q * radius;
        const double a = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        s.push_back(q);
        intensity.push_back(1000.0 * a * a);
    }
    return intensity;
}

// A given Rg of 12.5 comes back unchanged, with the limit 8.
TEST(RadiusOfGyration, GivenValueUsesTheLimitEight) {
    std::vector<double> s{0.1, 0.2};
    std::vector<double> i{1.0, 0.5};
    const auto e = runvard::radius_of_gyration(s, i, i, 2, 0, 12.5);
    EXPECT_EQ(e.rg, 12.5);
    EXPECT_EQ(e.limit, 8.0);
}

// Errors are 1% of each intensity; a sphere's Rg is sqrt(3/5)·R, about 23.24 for R 30, and the fit
// must land within 2% of it.
TEST(RadiusOfGyration, GuinierFitOfASphereUsesTheLimitTwelve) {
    std::vector<double> s;
    const std::vector<double> i = sphere_points(30.0, 40, s);
    std::vector<double> e(i.size());
    for (std::size_t k = 0; k < i.size(); ++k) e[k] = 0.01 * i[k];
    const auto estimate = runvard::radius_of_gyration(s, i, e, 40, 0, -1.0);
    EXPECT_NEAR(estimate.rg, std::sqrt(0.6) * 30.0, 0.02 * std::sqrt(0.6) * 30.0);
    EXPECT_EQ(estimate.limit, 12.0);
}

// Three points are expected to give no fit, reported as an Rg not above zero.
TEST(RadiusOfGyration, TooFewPointsForAFitFindNone) {
    std::vector<double> s{0.1, 0.2, 0.3};
    std::vector<double> i{3.0, 2.0, 1.0};
    EXPECT_LE(runvard::radius_of_gyration(s, i, i, 3, 0, 0.0).rg, 0.0);
}

// With the third argument 10 and limit 4, s·10 is 1, 2, then 5, so counting stops at 0.5 and the
// 0.3 after it is not counted. A count of 1 caps the result at 1. Limit 0.5 fails already at the
// first point.
TEST(PointsWithin, CountsUntilTheFirstPointBeyondTheLimit) {
    const std::vector<double> s{0.1, 0.2, 0.5, 0.3};
    EXPECT_EQ(runvard::points_within(s, 4, 10.0, 4.0), 2);
    EXPECT_EQ(runvard::points_within(s, 1, 10.0, 4.0), 1);
    EXPECT_EQ(runvard::points_within(s, 4, 10.0, 0.5), 0);
}

struct NameCase {
    const char* data;
    const char* output;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << test_support::quoted(c.data); }

class DefaultOutputName : public ::testing::TestWithParam<NameCase> {};

// The cases expect the folder to go whichever slash separates it, the last four characters of the
// name to give way to ".out" ("sample" gives "sa.out", "abc" only ".out"), and trailing blanks to
// be ignored.
TEST_P(DefaultOutputName, DropsTheFolderAndFourCharacters) {
    const std::string name = runvard::default_output_name(GetParam().data);
    EXPECT_EQ(name.size(), runvard::output_name_length);
    EXPECT_EQ(util::significant_part(name), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultOutputName,
                         ::testing::Values(NameCase{"dir/lyz.dat", "lyz.out"}, NameCase{"sample", "sa.out"},
                                           NameCase{"abc", ".out"}, NameCase{"a\\b\\lyz.dat", "lyz.out"},
                                           NameCase{"dir/ab", ".out"}, NameCase{"/x/y/curve.txt   ", "curve.out"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // Each case is named from its data text.
                             return test_support::as_name(info.param.data);
                         });

}  // namespace
