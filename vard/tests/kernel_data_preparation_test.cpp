/*
 * Runs prepare_data_for_solve on one curve at a time and recomputes its results independently.
 * make_curve builds a single-run Curve from three equal-length vectors, the call transforms and
 * normalises the curve in place, and it returns the largest transformed intensity. The cases cover
 * each system type's factor, a first point at or near s = 0, and points whose products are tiny,
 * negative or NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel_setup.hpp"
#include "problem.hpp"

// The data made ready for the solve: the system types' transforms and the normalisation to the
// largest intensity.

namespace vard {
namespace {

Curve make_curve(std::vector<double> s, std::vector<double> intensity, std::vector<double> err) {
    Curve curve;
    curve.s = std::move(s);
    curve.intensity = std::move(intensity);
    curve.err = std::move(err);
    // n1 takes the whole point count, so every point is in the one run.
    curve.n1 = curve.s.size();
    return curve;
}

struct PreparationCase {
    const char* name;
    int job;
    double rad56;
    // The factor each point is multiplied by before the normalisation.
    double (*factor)(double s);
};

double cylinder_factor(double s) {
    // With radius 30 the amplitude is 2 J1(x)/x at x = 30 s. At s = 0.01, x = 0.3 gives an
    // amplitude near 0.989 and a factor near 1.023; the factor grows as the amplitude falls.
    const double x = 30.0 * s;
    const double amplitude = 2.0 * std::cyl_bessel_j(1.0, x) / x;
    return 1.0 / (amplitude * amplitude);
}

TEST(DataPreparationTest, TransformAndNormalise) {
    const PreparationCase cases[] = {
        {"monodisperse: no transform", monodisperse, 0.0, [](double) { return 1.0; }},
        {"spheres: no transform", sphere_polydisperse, 0.0, [](double) { return 1.0; }},
        {"flat particles: times s^2", flat_particles, 0.0, [](double s) { return s * s; }},
        {"rods: times s", rod_like_particles, 0.0, [](double s) { return s; }},
        {"cylinders of radius 30", long_cylinders, 30.0, cylinder_factor},
        {"cylinders of no radius: no transform", long_cylinders, 0.0, [](double) { return 1.0; }},
        {"shells: no transform", spherical_shells, 0.2, [](double) { return 1.0; }},
    };
    const std::vector<double> s = {0.01, 0.02, 0.05, 0.1, 0.2};
    const std::vector<double> intensity = {100.0, 80.0, 30.0, 5.0, 0.5};
    const std::vector<double> err = {1.0, 0.9, 0.5, 0.1, 0.05};
    for (const PreparationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curve = make_curve(s, intensity, err);
        const double imax = prepare_data_for_solve(c.job, c.rad56, curve);
        double expected_max = 0.0;
        // For flat particles the products are 0.01, 0.032, 0.075, 0.05 and 0.02, so imax is 0.075
        // at s = 0.05 and that point becomes 1.
        for (std::size_t i = 0; i < s.size(); ++i) expected_max = std::max(expected_max, intensity[i] * c.factor(s[i]));
        EXPECT_NEAR(imax, expected_max, 1e-7 * expected_max);
        for (std::size_t i = 0; i < s.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(curve.intensity[i], intensity[i] * c.factor(s[i]) / expected_max, 1e-7);
            // The error gets the same factor and divisor as its intensity, so each point's
            // relative error is unchanged.
            EXPECT_NEAR(curve.err[i] / curve.intensity[i], err[i] / intensity[i], 1e-12);
        }
        EXPECT_EQ(curve.s, s);
    }
}

TEST(DataPreparationTest, FirstPointAtZeroBorrowsTheSecond) {
    for (const int job : {flat_particles, rod_like_particles}) {
        SCOPED_TRACE(job);
        Curve curve = make_curve({0.0, 0.1, 0.2, 0.3, 0.4}, {10.0, 8.0, 6.0, 4.0, 2.0}, {0.1, 0.1, 0.1, 0.1, 0.1});
        const double imax = prepare_data_for_solve(job, 0.0, curve);
        // The second point's own transformed value: 8 times s^2 = 0.01 for flat particles, 8 times
        // s = 0.1 for rods.
        const double second = job == flat_particles ? 8.0 * 0.01 : 8.0 * 0.1;
        EXPECT_NEAR(curve.intensity[0] * imax, second, 1e-15);
        // The borrowed first point's error is set to 1e5 times its intensity.
        EXPECT_NEAR(curve.err[0] * imax, 1e5 * second, 1e-9);
        EXPECT_EQ(curve.intensity[0], curve.intensity[1]);
    }
    // Just below 1e-4 counts as zero; at 1e-4 the point is transformed like the others.
    Curve near = make_curve({0.99e-4, 0.1, 0.2, 0.3, 0.4}, {1.0, 1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0, 1.0});
    prepare_data_for_solve(rod_like_particles, 0.0, near);
    EXPECT_EQ(near.err[0], 1e5 * near.intensity[0]);
    Curve at = make_curve({1e-4, 0.1, 0.2, 0.3, 0.4}, {1.0, 1.0, 1.0, 1.0, 1.0}, {1.0, 1.0, 1.0, 1.0, 1.0});
    prepare_data_for_solve(rod_like_particles, 0.0, at);
    // For rods the largest product is 0.4 * 1 at s = 0.4, so the first point's 1e-4 becomes 1e-4 /
    // 0.4 = 2.5e-4.
    EXPECT_NEAR(at.intensity[0], 1e-4 / 0.4, 1e-18);
}

TEST(DataPreparationTest, TinyOrUndefinedProductsAreKeptPositive) {
    Curve curve = make_curve({1e-3, 0.1, 0.2, 0.3, 0.4}, {1e-15, 5.0, -3.0, std::nan(""), 0.1},
                             {0.0, 0.5, 0.5, 0.5, 0.5});
    const double imax = prepare_data_for_solve(flat_particles, 0.0, curve);
    // Of the products 1e-21, 0.05, -0.12, NaN and 0.016, the largest is 0.05 from the second
    // point; the NaN does not take that place.
    EXPECT_EQ(imax, 5.0 * (0.1 * 0.1));
    // 1e-15 * 1e-6, -3 * 0.04 and NaN * 0.09 all fall below 1e-20 or are no number; so does the
    // error 0.
    for (const std::size_t i : {0u, 2u, 3u}) EXPECT_EQ(curve.intensity[i], 1e-20 / imax);
    EXPECT_EQ(curve.err[0], 1e-20 / imax);
}

}  // namespace
}  // namespace vard
