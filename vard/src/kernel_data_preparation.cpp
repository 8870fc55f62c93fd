#include <cmath>
#include <cstddef>

#include "kernel_setup.hpp"
#include "numerics/bessel.hpp"
#include "numerics/numerical_helpers.hpp"
#include "problem.hpp"

// The data of a job made ready for the solve: the transform that some system types apply to
// the measured curve, and the normalisation to the largest intensity.

namespace vard {

namespace {

// Below this s the first point counts as lying at s = 0, where the transforms vanish.
constexpr double zero_s = 1e-4;
constexpr double smallest_product = 1e-20;
// The error of a point at s = 0, relative to its borrowed intensity: it takes no part in the fit.
constexpr double excluded_error = 1e5;

bool transformed(int job, double rad56) {
    return job == flat_particles || job == rod_like_particles || (job == long_cylinders && rad56 != 0.0);
}

// The factor that turns the measured intensity of a system type into that of its distribution.
double transform_factor(int job, double rad56, double s) {
    switch (job) {
        case flat_particles: return s * s;
        case rod_like_particles: return s;
        default: {
            const double x = rad56 * s;
            const double cross_section = 2.0 * numerics::bessj1(x) / (s * rad56);
            return 1.0 / (cross_section * cross_section);
        }
    }
}

// A product too small (or not a number) is kept at a tiny positive value.
double bounded_below(double product) { return product >= smallest_product ? product : smallest_product; }

void transform(int job, double rad56, Curve& curve) {
    const std::size_t first = curve.s.front() < zero_s ? 1 : 0;
    for (std::size_t i = first; i < curve.size(); ++i) {
        const double factor = transform_factor(job, rad56, curve.s[i]);
        curve.intensity[i] = bounded_below(curve.intensity[i] * factor);
        curve.err[i] = bounded_below(curve.err[i] * factor);
    }
    if (first == 1 && curve.size() > 1) {
        curve.intensity[0] = curve.intensity[1];
        curve.err[0] = excluded_error * curve.intensity[1];
    }
}

}  // namespace

double prepare_data_for_solve(int job, double rad56, Curve& curve) {
    if (transformed(job, rad56)) transform(job, rad56, curve);
    const double imax = numerics::minmax(curve.intensity).max;
    for (double& value : curve.intensity) value /= imax;
    for (double& value : curve.err) value /= imax;
    return imax;
}

}  // namespace vard
