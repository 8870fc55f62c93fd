#include "slit_collimation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "smearing_systems.hpp"
#include "spot_function.hpp"
#include "util/channels.hpp"

namespace vard5 {
namespace {

using testing_support::broken_system;
using testing_support::scientific;
using testing_support::gaussian_system;

constexpr double sqrt_pi = 1.7724538509055160273;
constexpr double requested_accuracy = 0.1;

// ---------------------------------------------------------------------------------------
// Closed forms of the smeared Gaussian kernel K(x) = exp(-x^2).

// Integral over [a, b] of (alpha + beta x) exp(-((x - s) / sigma)^2).
double linear_times_gaussian(double alpha, double beta, double s, double sigma, double a, double b) {
    const double ua = (a - s) / sigma;
    const double ub = (b - s) / sigma;
    return sigma * ((alpha + beta * s) * sqrt_pi / 2 * (std::erf(ub) - std::erf(ua)) -
                    beta * sigma / 2 * (std::exp(-ub * ub) - std::exp(-ua * ua)));
}

// Integral of the trapezoid (a, l) at x times exp(-((s - x) / sigma)^2): its flat top and
// its two ramps.
double slit_part(double a, double l, double s, double sigma) {
    const double inner = (a - l) / 2;
    const double outer = (a + l) / 2;
    double sum = linear_times_gaussian(1.0 / a, 0.0, s, sigma, -inner, inner);
    if (l > 0.0) {
        sum += linear_times_gaussian(outer / (a * l), 1.0 / (a * l), s, sigma, -outer, -inner);
        sum += linear_times_gaussian(outer / (a * l), -1.0 / (a * l), s, sigma, inner, outer);
    }
    return sum;
}

// Antiderivatives of exp(-c / l^2) and of l exp(-c / l^2) in l.
double plain_antiderivative(double c, double l) {
    return l * std::exp(-c / (l * l)) + std::sqrt(std::numbers::pi * c) * std::erf(std::sqrt(c) / l);
}
double first_moment_antiderivative(double c, double l) {
    const double e1 = c > 0.0 ? -std::expint(-c / (l * l)) : 0.0;
    return l * l / 2 * std::exp(-c / (l * l)) - c / 2 * e1;
}

// The triangle of FWHM f about 1 against exp(-(s r / l)^2), in closed form.
double wavelength_closed_form(double f, double s, double r) {
    const double c = s * r * s * r;
    const auto p = [c](double l) { return plain_antiderivative(c, l); };
    const auto q = [c](double l) { return first_moment_antiderivative(c, l); };
    const double low = 1.0 - f;
    const double high = 1.0 + f;
    const double rising = (q(1.0) - q(low)) - low * (p(1.0) - p(low));
    const double falling = high * (p(high) - p(1.0)) - (q(high) - q(1.0));
    return (rising + falling) / (f * f);
}

// Composite Simpson over [a, b] in 2000 intervals: the wavelength integral of combinations,
// smooth on each side of the triangle's peak.
double simpson(const std::function<double(double)>& g, double a, double b) {
    constexpr int intervals = 2000;
    const double h = (b - a) / intervals;
    double sum = g(a) + g(b);
    for (int i = 1; i < intervals; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * g(a + i * h);
    return sum * h / 3;
}

struct slit_parameters {
    double width_a = 0.0, width_l = 0.0;
    double height_a = 0.0, height_l = 0.0;
    double fwhm = 0.0;
};

// The smeared Gaussian: width and height factorise for a fixed wavelength l, whose kernel
// is exp(-(|s - x| r / l)^2) exp(-(y r / l)^2).
double closed_form(const slit_parameters& p, double s, double r) {
    const auto at_wavelength = [&](double l) {
        const double sigma = l / r;
        const double width = p.width_a > 0.0 ? slit_part(p.width_a, p.width_l, s, sigma) : std::exp(-s * s / (sigma * sigma));
        const double height = p.height_a > 0.0 ? slit_part(p.height_a, p.height_l, 0.0, sigma) : 1.0;
        return width * height;
    };
    if (p.fwhm == 0.0) return at_wavelength(1.0);
    if (p.width_a == 0.0 && p.height_a == 0.0) return wavelength_closed_form(p.fwhm, s, r);
    const double f = p.fwhm;
    const auto rising = [&](double l) { return (l + f - 1.0) / (f * f) * at_wavelength(l); };
    const auto falling = [&](double l) { return (1.0 + f - l) / (f * f) * at_wavelength(l); };
    return simpson(rising, 1.0 - f, 1.0) + simpson(falling, 1.0, 1.0 + f);
}

void set_up(slit_collimation& slit, const slit_parameters& p) {
    slit.width_profile.profile_range(p.width_a, p.width_l);
    slit.height_profile.profile_range(p.height_a, p.height_l);
    slit.wavelength.profile_range(p.fwhm);
}

// The wavelength-only closed form against a direct Simpson sum: the reference itself.
TEST(SlitCollimationReference, WavelengthClosedFormMatchesSimpson) {
    for (const double s : {0.0, 0.3, 1.0, 2.5}) {
        slit_parameters p;
        p.fwhm = 0.3;
        const double f = p.fwhm;
        const auto kernel = [&](double l) { return std::exp(-(s / l) * (s / l)); };
        const double simpson_sum = simpson([&](double l) { return (l + f - 1) / (f * f) * kernel(l); }, 1 - f, 1) +
                                   simpson([&](double l) { return (1 + f - l) / (f * f) * kernel(l); }, 1, 1 + f);
        EXPECT_NEAR(wavelength_closed_form(f, s, 1.0), simpson_sum, 1e-12) << "s " << s;
    }
}

struct smearing_case {
    std::string name;
    slit_parameters parameters;
};

// Every smearing type and combination on a Gaussian kernel, against its closed form.
TEST(SlitCollimation, SmearedGaussianMatchesTheClosedForm) {
    const smearing_case cases[] = {
        {"width", {0.8, 0.3, 0.0, 0.0, 0.0}},
        {"width, rectangle", {0.6, 0.0, 0.0, 0.0, 0.0}},
        {"height", {0.0, 0.0, 1.2, 0.4, 0.0}},
        {"height, triangle", {0.0, 0.0, 1.0, 1.0, 0.0}},
        {"wavelength", {0.0, 0.0, 0.0, 0.0, 0.2}},
        {"wide wavelength spread", {0.0, 0.0, 0.0, 0.0, 0.6}},
        {"width and height", {0.8, 0.3, 1.2, 0.4, 0.0}},
        {"width and wavelength", {0.8, 0.3, 0.0, 0.0, 0.2}},
        {"height and wavelength", {0.0, 0.0, 1.2, 0.4, 0.2}},
        {"all three", {0.8, 0.3, 1.2, 0.4, 0.2}},
    };
    double worst = 0.0;
    for (const smearing_case& c : cases) {
        gaussian_system system;
        slit_collimation slit;
        set_up(slit, c.parameters);
        const double s_max = 2.0;
        const double r_max = 1.5;
        ASSERT_TRUE(slit.prepare(system, 0.01, s_max, r_max));
        for (const double r : {0.5, 1.0, 1.5}) {
            for (const double s : {0.0, 0.25, 0.7, 1.3, 2.0}) {
                SCOPED_TRACE(c.name + ", s " + std::to_string(s) + ", r " + std::to_string(r));
                const double expected = closed_form(c.parameters, s, r);
                const double value = slit.kernel_value(system, s, r);
                const double relative = std::abs(value - expected) / expected;
                EXPECT_LE(relative, requested_accuracy) << value << " against " << expected;
                worst = std::max(worst, relative);
            }
        }
    }
    RecordProperty("worst_relative_error", scientific(worst));
}

TEST(SlitCollimation, WithoutParametersItIsPointCollimation) {
    gaussian_system system;
    slit_collimation slit;
    ASSERT_TRUE(slit.prepare(system, 0.01, 0.5, 100.0));
    EXPECT_EQ(system.table_size(), static_cast<int>(50.0 * (1 + 1e-9) / 0.01) + 2);
    EXPECT_GE(system.table_limit(), 50.0);
    for (const double s : {0.0, 0.1, 0.5}) {
        for (const double r : {0.0, 7.0, 100.0}) EXPECT_EQ(slit.kernel_value(system, s, r), system.kernel_lookup(s * r));
    }
    // A slit parameter below 2^-52 counts as no slit in the kernel.
    slit.width_profile.profile_range(1e-20, 0.0);
    EXPECT_EQ(slit.kernel_value(system, 0.3, 10.0), system.kernel_lookup(3.0));
}

TEST(SlitCollimation, PrepareReachesTheLargestArgument) {
    gaussian_system system;
    slit_collimation slit;
    slit.width_profile.profile_range(0.1, 0.0);
    slit.height_profile.profile_range(0.2, 0.0);
    ASSERT_TRUE(slit.prepare(system, 0.01, 0.5, 100.0));
    EXPECT_EQ(system.table_size(), static_cast<int>(std::hypot(0.6, 0.2) * 100.0 / 0.01) + 2);
}

// Wavelength spreads whose grid is no whole number of 0.01 steps, slits with L = A (the
// widest range for their A): the kernel at the largest s and r stays inside the table.
TEST(SlitCollimation, KernelNeverPassesTheTable) {
    const slit_parameters cases[] = {
        {0.0, 0.0, 0.0, 0.0, 0.123}, {0.0, 0.0, 0.0, 0.0, 0.15}, {0.0, 0.0, 0.0, 0.0, 0.95},
        {0.0, 0.0, 0.0, 0.0, 0.004}, {0.3, 0.3, 0.0, 0.0, 0.37}, {0.3, 0.3, 0.5, 0.5, 0.123},
        {0.0, 0.0, 0.5, 0.5, 0.2},   {0.05, 0.05, 0.0, 0.0, 0.0},
    };
    for (const slit_parameters& p : cases) {
        SCOPED_TRACE(std::to_string(p.width_a) + " " + std::to_string(p.height_a) + " " + std::to_string(p.fwhm));
        broken_system system(1e9);  // 1 everywhere: every element is the profiles' area
        slit_collimation slit;
        set_up(slit, p);
        ASSERT_TRUE(slit.prepare(system, 0.01, 0.7, 60.0));
        double value = 0.0;
        ASSERT_NO_THROW(value = slit.kernel_value(system, 0.7, 60.0));
        EXPECT_NEAR(value, 1.0, requested_accuracy);
    }
}

TEST(SlitCollimation, PrepareRefusesParametersWithoutMeaning) {
    const slit_parameters cases[] = {
        {0.0, 0.0, 0.0, 0.0, 1.0}, {0.0, 0.0, 0.0, 0.0, -0.1}, {0.1, 0.2, 0.0, 0.0, 0.0}, {0.0, 0.0, -0.1, 0.0, 0.0},
    };
    for (const slit_parameters& p : cases) {
        gaussian_system system;
        slit_collimation slit;
        set_up(slit, p);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(slit.prepare(system, 0.01, 0.5, 10.0));
        (void)util::flush_channel(util::console_output);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("SLIT_COLLIMATION -E- "), std::string::npos);
    }
    // A table the kernel cannot reach.
    gaussian_system system;
    slit_collimation slit;
    slit.width_profile.profile_range(1e300, 0.0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(slit.prepare(system, 0.01, 0.5, 100.0));
    (void)util::flush_channel(util::console_output);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("the kernel table cannot reach"), std::string::npos);
}

// An integral that misses its accuracy is reported, and the element holds its estimate.
TEST(SlitCollimation, InaccurateIntegralIsReported) {
    broken_system system(0.5);
    slit_collimation slit;
    slit.width_profile.profile_range(0.2, 0.0);
    ASSERT_TRUE(slit.prepare(system, 0.01, 0.5, 10.0));
    testing::internal::CaptureStdout();
    const double value = slit.kernel_value(system, 0.02, 10.0);
    (void)util::flush_channel(util::console_output);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::isnan(value));
    EXPECT_NE(printed.find(" SLIT_COLLIMATION -W- kernel at s = "), std::string::npos) << printed;
    EXPECT_NE(printed.find("misses the relative accuracy 0.1 after "), std::string::npos) << printed;
    EXPECT_NE(printed.find("the element holds the estimate         NaN"), std::string::npos) << printed;

    // An accurate one says nothing.
    testing::internal::CaptureStdout();
    EXPECT_NEAR(slit.kernel_value(system, 0.0, 1.0), 1.0, 1e-9);
    (void)util::flush_channel(util::console_output);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(SlitCollimation, ReleaseIsHarmlessAndCopiesOwnTheirTables) {
    slit_collimation never_asked;
    never_asked.release();
    never_asked.release();

    slit_collimation slit;
    set_up(slit, {0.1, 0.05, 0.2, 0.0, 0.1});
    const slit_collimation copy = slit;
    slit.release();
    EXPECT_EQ(slit.width_profile.n(), 0);
    EXPECT_EQ(slit.wavelength.n(), 0);
    EXPECT_EQ(copy.width_profile.n(), 16);
    EXPECT_EQ(copy.wavelength.n(), 21);
    EXPECT_EQ(copy.name(), "slit collimation");
}

// The factory's smeared kinds: a fresh slit collimation sees what point collimation sees, and
// neither needs its questions before a release.
TEST(AllocateSetup, CreatesTheSmearedKinds) {
    std::unique_ptr<experimental_setup> slit_setup;
    ASSERT_TRUE(allocate_setup(slit_setup, slit));
    ASSERT_NE(dynamic_cast<slit_collimation*>(slit_setup.get()), nullptr);
    EXPECT_EQ(slit_setup->name(), "slit collimation");
    gaussian_system system;
    ASSERT_TRUE(slit_setup->prepare(system, 0.01, 0.5, 4.0));
    EXPECT_EQ(slit_setup->kernel_value(system, 0.25, 3.0), system.kernel_lookup(0.75));
    slit_setup->release();
    slit_setup->release();

    std::unique_ptr<experimental_setup> spot_setup;
    ASSERT_TRUE(allocate_setup(spot_setup, spot));
    ASSERT_NE(dynamic_cast<spot_function*>(spot_setup.get()), nullptr);
    EXPECT_EQ(spot_setup->name(), "spot function");
    spot_setup->release();
    spot_setup->release();
}

}  // namespace
}  // namespace vard5
