#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exact_distributions.hpp"
#include "system_kinds.hpp"

// Every system type turns a known distribution into its intensity, and gives back Rg and
// I(0) from the distribution and from the intensities at small s.

namespace vard5 {
namespace {

using namespace testing_support;

struct exact_case {
    std::string name;
    int job;
    std::optional<double> rad56;
    double rmin;
    double rmax;
    int nr;
    std::function<double(double)> p;
    // The intensity of p, norm 1: a closed form or a fine quadrature of the exact kernel.
    std::function<double(double)> intensity;
    double s_max;      // the transform is compared with the intensity up to here
    double tolerance;  // largest deviation, as a fraction of I(0)
    // Closed forms; for job 2 both Rg and I(0) are 0 by definition.
    double rg_real;
    double rg_reciprocal;
    double i0;
    double guinier_s_max;  // the Guinier line runs through s = 0 .. guinier_s_max
};

// The sphere of radius R: p(r) = r^2 (1 - 3r/4R + r^3/16R^3), I(s) = V (sphamp(sR))^2.
exact_case sphere_case() {
    const double radius = 40.0;
    return {"job 0: sphere",
            0,
            std::nullopt,
            0.0,
            2.0 * radius,
            401,
            [radius](double r) {
                const double u = r / radius;
                return r * r * (1.0 - 0.75 * u + u * u * u / 16.0);
            },
            [radius](double s) {
                const double a = sphere_amplitude(s * radius);
                return 4.0 * true_pi * radius * radius * radius / 3.0 * a * a;
            },
            15.0 / radius,
            1e-4,
            std::sqrt(0.6) * radius,
            std::sqrt(0.6) * radius,
            4.0 * true_pi * radius * radius * radius / 3.0,
            0.3 / radius};
}

// A bump of sizes on [a, b] with an exact kernel: the intensity by fine quadrature.
struct bump_distribution {
    double a;
    double b;
    int power;
    std::function<double(double)> kernel;

    double p(double r) const { return evaluate(bump(a, b), r); }
    double intensity(double s) const {
        return simpson([&](double r) { return kernel(s * r) * p(r) * std::pow(r, power); }, a, b, 4000);
    }
    double moment(int k) const { return testing_support::moment(bump(a, b), k, a, b); }
};

exact_case bump_case(std::string name, int job, std::optional<double> rad56, const bump_distribution& d, int nr,
                     double tolerance, double rg_real, double rg_reciprocal, double i0) {
    return {std::move(name), job, rad56, d.a, d.b, nr, [d](double r) { return d.p(r); },
            [d](double s) { return d.intensity(s); }, 15.0 / d.b, tolerance, rg_real, rg_reciprocal, i0,
            0.3 / d.b};
}

double spheres_kernel(double x) {
    const double a = sphere_amplitude(x);
    return 4.0 * true_pi / 3.0 * a * a;
}

std::vector<exact_case> exact_cases() {
    std::vector<exact_case> cases{sphere_case()};

    const bump_distribution spheres{10.0, 30.0, 3, spheres_kernel};
    const double spheres_rg = std::sqrt(0.6 * spheres.moment(5) / spheres.moment(3));
    const double spheres_i0 = 4.0 * true_pi / 3.0 * spheres.moment(3);
    cases.push_back(bump_case("job 1: sphere radii", 1, std::nullopt, spheres, 201, 1e-4, spheres_rg, spheres_rg,
                              spheres_i0));
    // The same spheres through a form-factor table of step 0.05 (set in the test), whose
    // linear interpolation costs about 1e-4 of I(0).
    cases.push_back(bump_case("job 2: the spheres' form factor from a table", 2, std::nullopt, spheres, 201, 3e-4,
                              0.0, 0.0, 0.0));

    const double thickness = 50.0;
    cases.push_back({"job 3: flat particle",
                     3,
                     std::nullopt,
                     0.0,
                     thickness,
                     401,
                     [thickness](double r) { return thickness - r; },
                     [thickness](double s) {
                         return s == 0.0 ? true_pi * thickness * thickness / 2.0
                                         : true_pi * (1.0 - std::cos(s * thickness)) / (s * s);
                     },
                     15.0 / thickness,
                     1e-4,
                     thickness / std::sqrt(12.0),
                     thickness / std::sqrt(12.0),
                     true_pi * thickness * thickness / 2.0,
                     0.3 / thickness});

    // The cross-section of a cylinder of radius R: p(r) = r A(r), A the overlap area of two
    // discs at distance r; I(s) = (pi R^2)^2 (2 J1(sR) / sR)^2.
    const double radius = 20.0;
    cases.push_back({"job 4: circular cross-section",
                     4,
                     std::nullopt,
                     0.0,
                     2.0 * radius,
                     401,
                     [radius](double r) {
                         const double u = std::min(r / (2.0 * radius), 1.0);
                         return r * 2.0 * radius * radius * (std::acos(u) - u * std::sqrt(1.0 - u * u));
                     },
                     [radius](double s) {
                         const double x = s * radius;
                         const double amplitude = x < 1e-8 ? 1.0 : 2.0 * std::cyl_bessel_j(1.0, x) / x;
                         const double area = true_pi * radius * radius;
                         return area * area * amplitude * amplitude;
                     },
                     15.0 / (2.0 * radius),
                     1e-4,
                     radius / std::sqrt(2.0),
                     radius / std::sqrt(2.0),
                     std::pow(true_pi * radius * radius, 2),
                     0.3 / (2.0 * radius)});

    const bump_distribution rods{20.0, 60.0, 1, [](double x) {
                                     const double half = sinc(x / 2.0);
                                     return x < 1e-8 ? 1.0 : 2.0 * sine_integral(x) / x - half * half;
                                 }};
    const double rods_rg = std::sqrt(rods.moment(3) / (12.0 * rods.moment(1)));
    cases.push_back(bump_case("job 5: cylinder heights", 5, 2.0, rods, 201, 3e-4, rods_rg, rods_rg, rods.moment(1)));

    const bump_distribution thin_shells{10.0, 30.0, 2, [](double x) { return 4.0 * true_pi * sinc(x) * sinc(x); }};
    const double thin_rg = std::sqrt(thin_shells.moment(4) / thin_shells.moment(2));
    cases.push_back(bump_case("job 6: thin shells", 6, 0.0, thin_shells, 201, 1e-4, thin_rg, thin_rg,
                              4.0 * true_pi * thin_shells.moment(2)));

    // Shells between 0.7 R and 1.3 R. The real-space formula takes the moments of R alone
    // (factor 1); the Guinier line sees the shells' own Rg, 3/5 (1.3^5 - 0.7^5) / (1.3^3 -
    // 0.7^3) times larger in the square.
    const double t = 0.3;
    const bump_distribution thick_shells{10.0, 30.0, 4, [t](double x) {
                                             const double outer = 1.0 + t;
                                             const double inner = 1.0 - t;
                                             const double amplitude =
                                                 std::pow(outer, 3) * sphere_amplitude(outer * x) -
                                                 std::pow(inner, 3) * sphere_amplitude(inner * x);
                                             return 4.0 * true_pi / 9.0 * amplitude * amplitude;
                                         }};
    const double moments_rg = std::sqrt(thick_shells.moment(6) / thick_shells.moment(4));
    const double shell_factor =
        0.6 * (std::pow(1.0 + t, 5) - std::pow(1.0 - t, 5)) / (std::pow(1.0 + t, 3) - std::pow(1.0 - t, 3));
    const double thick_amplitude = 2.0 * t * (t * t + 3.0);
    cases.push_back(bump_case("job 6: thick shells", 6, t, thick_shells, 201, 1e-4, moments_rg,
                              std::sqrt(shell_factor) * moments_rg,
                              4.0 * true_pi / 9.0 * thick_amplitude * thick_amplitude * thick_shells.moment(4)));
    return cases;
}

std::vector<double> grid(double first, double last, int points) {
    std::vector<double> x(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) x[static_cast<std::size_t>(i)] = first + (last - first) * i / (points - 1);
    return x;
}

// A figure for the test report, in three digits.
std::string figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", value);
    return text;
}

// The form factor of job 1's kernel, tabulated at step 0.05 up to x_last, with power 3.
void load_sphere_form_factor(arbitrary_polydisperse& system, double x_last) {
    system.form_step = 0.05;
    const int count = static_cast<int>(x_last / system.form_step) + 2;
    for (int i = 0; i < count; ++i) system.form_table.push_back(spheres_kernel(i * system.form_step));
    system.power = 3;
}

TEST(SystemTransform, ExactDistributionsGiveTheirIntensityRgAndI0) {
    for (const exact_case& c : exact_cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<system_type> system;
        ASSERT_TRUE(allocate_system(system, c.job, c.rmin, c.rmax, c.rad56));
        if (auto* tabulated = dynamic_cast<arbitrary_polydisperse*>(system.get())) {
            load_sphere_form_factor(*tabulated, c.s_max * c.rmax + 0.1);
        }
        system->norm = 1.0;
        system->build_kernel_table(c.s_max * c.rmax);

        const std::vector<double> r = grid(c.rmin, c.rmax, c.nr);
        std::vector<double> p(r.size());
        for (std::size_t j = 0; j < r.size(); ++j) p[j] = c.p(r[j]);

        const std::vector<double> s = grid(0.0, c.s_max, 301);
        std::vector<double> intensity(s.size());
        system->transform(r, p, s, intensity);
        const double i0 = c.intensity(0.0);
        double deviation = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            deviation = std::max(deviation, std::abs(intensity[i] - c.intensity(s[i])) / i0);
        }
        EXPECT_LE(deviation, c.tolerance);
        RecordProperty(c.name + " transform deviation / I(0)", figure(deviation));

        const rg_i0 real = system->real_space_rg(r, p);
        const std::vector<double> s_small = grid(0.0, c.guinier_s_max, 21);
        std::vector<double> i_small(s_small.size());
        system->transform(r, p, s_small, i_small);
        const rg_i0 reciprocal = system->reciprocal_space_rg(s_small, i_small);
        if (c.job == 2) {
            EXPECT_EQ(real.rg, 0.0);
            EXPECT_EQ(real.i0, 0.0);
            EXPECT_EQ(reciprocal.rg, 0.0);
            EXPECT_EQ(reciprocal.i0, 0.0);
            continue;
        }
        EXPECT_NEAR(i0, c.i0, 1e-6 * c.i0) << "the reference intensity at s = 0";
        EXPECT_NEAR(real.rg, c.rg_real, 1e-3 * c.rg_real);
        EXPECT_NEAR(real.i0, c.i0, 1e-3 * c.i0);
        EXPECT_NEAR(reciprocal.rg, c.rg_reciprocal, 1e-3 * c.rg_reciprocal);
        EXPECT_NEAR(reciprocal.i0, c.i0, 1e-3 * c.i0);
        RecordProperty(c.name + " Rg real / closed form - 1", figure(real.rg / c.rg_real - 1.0));
        RecordProperty(c.name + " Rg reciprocal / closed form - 1", figure(reciprocal.rg / c.rg_reciprocal - 1.0));
        RecordProperty(c.name + " I(0) real / closed form - 1", figure(real.i0 / c.i0 - 1.0));
        RecordProperty(c.name + " I(0) reciprocal / closed form - 1", figure(reciprocal.i0 / c.i0 - 1.0));
    }
}

}  // namespace
}  // namespace vard5
