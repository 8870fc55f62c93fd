#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exact_distributions.hpp"
#include "slit_collimation.hpp"
#include "sphere_problem.hpp"
#include "vard5/run_status.hpp"
#include "vard5/vard_data.hpp"

// A whole run of the engine on a sphere curve measured through a slit: the slit-collimation
// kernel undoes the smearing, so the distribution keeps the sphere's radius of gyration.

namespace vard5 {
namespace {

using testing_support::curve;
using testing_support::set_up_problem;
using testing_support::simpson;
using testing_support::sphere_intensity;
using testing_support::sphere_settings;

constexpr double radius = 40.0;
const double sphere_rg = std::sqrt(3.0 / 5.0) * radius;  // 30.98

// A slit of the usual kind: long across s, short along it, and a wavelength spread.
struct slit_geometry {
    double width_a = 0.0, width_l = 0.0;
    double height_a = 0.03, height_l = 0.01;
    double fwhm = 0.1;
};

// Integral of a trapezoid (a, l) times g over [from, to] ⊂ its support, by Simpson's rule
// over each piece on which the trapezoid is linear.
double over_trapezoid(double a, double l, double from, double to, const std::function<double(double)>& g) {
    const double inner = (a - l) / 2;
    const double outer = (a + l) / 2;
    const auto weight = [a, l, inner, outer](double x) {
        const double u = std::abs(x);
        return u <= inner ? 1.0 / a : (outer - u) / (a * l);
    };
    const double edges[] = {-outer, -inner, inner, outer};
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double lo = std::max(edges[k], from);
        const double hi = std::min(edges[k + 1], to);
        if (hi > lo) sum += simpson([&](double x) { return weight(x) * g(x); }, lo, hi, 16);
    }
    return sum;
}

// 2 Integral W_w(x) W_h(y) W_l(l) I(sqrt((s - x)^2 + y^2) / l), as the instrument measures.
double smeared_sphere(const slit_geometry& p, double s) {
    const auto across = [&](double x, double l) {
        if (p.height_a == 0.0) return sphere_intensity(std::abs(s - x) / l, radius);
        return 2.0 * over_trapezoid(p.height_a, p.height_l, 0.0, 1.0, [&](double y) {
            return sphere_intensity(std::hypot(s - x, y) / l, radius);
        });
    };
    const auto at_wavelength = [&](double l) {
        if (p.width_a == 0.0) return across(0.0, l);
        return over_trapezoid(p.width_a, p.width_l, -1.0, 1.0, [&](double x) { return across(x, l); });
    };
    const double f = p.fwhm;
    if (f == 0.0) return at_wavelength(1.0);
    return simpson([&](double l) { return (l + f - 1) / (f * f) * at_wavelength(l); }, 1 - f, 1.0, 16) +
           simpson([&](double l) { return (1 + f - l) / (f * f) * at_wavelength(l); }, 1.0, 1 + f, 16);
}

// The task's grid, s = 0.004 i for i = 1 .. 100, with 1 % noise.
curve smeared_sphere_curve(const slit_geometry& p, unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> deviate(0.0, 1.0);
    curve c;
    for (int i = 1; i <= 100; ++i) {
        const double s = 0.004 * i;
        const double exact = 1000.0 * smeared_sphere(p, s);
        c.s.push_back(s);
        c.intensity.push_back(exact * (1.0 + 0.01 * deviate(generator)));
        c.errors.push_back(0.01 * exact);
    }
    return c;
}

struct run_result {
    double rg = 0.0;
    // ||p - c p_sphere|| / ||c p_sphere||, c giving both the same integral.
    double distance_to_sphere = 0.0;
};

double distance_to_sphere(const vard_data& problem) {
    double exact_area = 0.0;
    double area = 0.0;
    for (std::size_t i = 0; i < problem.r.size(); ++i) {
        exact_area += testing_support::sphere_distribution(problem.r[i], radius);
        area += problem.p[i];
    }
    const double c = area / exact_area;
    double difference = 0.0;
    double norm = 0.0;
    for (std::size_t i = 0; i < problem.r.size(); ++i) {
        const double exact = c * testing_support::sphere_distribution(problem.r[i], radius);
        difference += (problem.p[i] - exact) * (problem.p[i] - exact);
        norm += exact * exact;
    }
    return std::sqrt(difference / norm);
}

// One run on the curve, seen through the setup of the given kind.
run_result run(const curve& c, int kind, const slit_geometry& p) {
    vard_data problem;
    sphere_settings settings;
    settings.rmax = 2 * radius;
    settings.nr = 80;
    set_up_problem(problem, settings);
    vard_dataset dataset;
    dataset.s = c.s;
    dataset.intensity = c.intensity;
    dataset.errors = c.errors;
    dataset.scaling_coefficient = 1.0;
    EXPECT_TRUE(allocate_setup(dataset.setup, kind));
    if (auto* slit_setup = dynamic_cast<slit_collimation*>(dataset.setup.get())) {
        slit_setup->width_profile.profile_range(p.width_a, p.width_l);
        slit_setup->height_profile.profile_range(p.height_a, p.height_l);
        slit_setup->wavelength.profile_range(p.fwhm);
    }
    problem.datasets.push_back(std::move(dataset));
    EXPECT_EQ(problem.run(), ok);
    const run_result result{problem.rg_real, distance_to_sphere(problem)};
    problem.release();
    return result;
}

struct run_case {
    std::string name;
    slit_geometry slit;
};

TEST(SlitCollimationRun, RecoversTheSphereFromASmearedCurve) {
    const run_case cases[] = {
        {"slit height and wavelength spread", {0.0, 0.0, 0.03, 0.01, 0.1}},
        {"slit width", {0.02, 0.01, 0.0, 0.0, 0.0}},
    };
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.name);
        const curve measured = smeared_sphere_curve(c.slit, 7);
        const run_result through_slit = run(measured, slit, c.slit);
        const run_result as_point = run(measured, point, c.slit);
        std::cout << "[ figures  ] " << c.name << ": through the slit Rg " << through_slit.rg << ", p(r) distance "
                  << through_slit.distance_to_sphere << "; read as point collimation Rg " << as_point.rg
                  << ", p(r) distance " << as_point.distance_to_sphere << "; sphere Rg " << sphere_rg << "\n";
        EXPECT_NEAR(through_slit.rg / sphere_rg, 1.0, 0.01);
        EXPECT_LT(through_slit.distance_to_sphere, 0.05);
        // The smearing is real, and the slit's kernel is what undoes it.
        EXPECT_GT(as_point.distance_to_sphere, 4 * through_slit.distance_to_sphere);
    }
}

}  // namespace
}  // namespace vard5
