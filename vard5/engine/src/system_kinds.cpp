/*
 * Defines the constructors, kernels and curve preparation of the seven system kinds. Each
 * constructor passes its name and an initial power of r: 3 for spheres, 1 for long cylinders and 0
 * for the others. Each kernel maps x to K(x). The form-factor and shell kinds also report how far
 * their kernel reaches, where a negative range means there is no kernel yet. Jobs 3, 4 and 5
 * rescale intensities and errors point by point, then hand both to set_norm_and_divide, whose
 * result they return.
 */
#include "system_kinds.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "numerics/bessel.hpp"
#include "numerics/numerical_helpers.hpp"
#include "vard5/constants.hpp"

namespace vard5 {

arbitrary_monodisperse::arbitrary_monodisperse() : system_type("arbitrary monodisperse (job = 0)", 0) {}
polydisperse_spheres::polydisperse_spheres() : system_type("polydisperse spheres (job = 1)", 3) {}
arbitrary_polydisperse::arbitrary_polydisperse() : system_type("arbitrary polydisperse (job = 2)", 0) {}
monodisperse_flat::monodisperse_flat() : system_type("monodisperse flat (job = 3)", 0) {}
monodisperse_rods::monodisperse_rods() : system_type("monodisperse rods (job = 4)", 0) {}
polydisperse_long_cylinders::polydisperse_long_cylinders()
    : system_type("polydisperse long cylinders (job = 5)", 1) {}
// The power follows the shell thickness, which is not known yet.
polydisperse_spherical_shells::polydisperse_spherical_shells()
    : system_type("polydisperse spherical shells (job = 6)", 0) {}

// ---------------------------------------------------------------------------------------
// Kernels

double arbitrary_monodisperse::kernel(double x) const { return four_pi * numerics::sinxx(x); }

double polydisperse_spheres::kernel(double x) const {
    const double amplitude = numerics::sphamp(x);
    return amplitude * amplitude * four_pi / 3.0;
}

double arbitrary_polydisperse::kernel(double x) const {
    // The negated test also refuses NaN. With fewer than two values the range is -1, so every
    // argument is refused.
    if (!(x >= 0.0 && x <= kernel_range())) {
        throw std::out_of_range("form-factor table: argument " + std::to_string(x) + " beyond its end");
    }
    // The last interval also serves its own end point.
    const int c = std::min(static_cast<int>(x / form_step), form_count() - 2);
    // With form_step 0.5 and 5 values the range is 2.0. For x = 2.0, x / step is 4, clamped to 3,
    // so the fraction is (2.0 - 1.5) / 0.5 = 1 and the last value is returned. Without the clamp,
    // c + 1 would index past the table.
    const double left = form_table[static_cast<std::size_t>(c)];
    const double right = form_table[static_cast<std::size_t>(c) + 1];
    // The fraction first: a large step times a large difference would overflow.
    const double fraction = (x - c * form_step) / form_step;
    return left + (right - left) * fraction;
}

double arbitrary_polydisperse::kernel_range() const {
    // A table needs two values to span one interval.
    if (form_count() < 2) return -1.0;
    return static_cast<double>(form_count() - 1) * form_step;
}

void arbitrary_polydisperse::release_tables() {
    system_type::release_tables();
    // Assigning a fresh vector gives up the table's storage, which clear would keep.
    form_table = std::vector<double>();
}

double monodisperse_flat::kernel(double x) const { return pi * std::cos(x); }

double monodisperse_rods::kernel(double x) const { return two_pi * numerics::bessj0(x); }

double polydisperse_long_cylinders::kernel(double x) const {
    // At and below zero_threshold the limit 1 is returned, so there is no division by a vanishing
    // x.
    if (x <= zero_threshold) return 1.0;
    const double half = numerics::sinxx(x / 2.0);
    return 2.0 * numerics::siint(x) / x - half * half;
}

int polydisperse_spherical_shells::power_for_thickness(double thickness) {
    return std::abs(thickness) < zero_threshold ? 2 : 4;
}

double polydisperse_spherical_shells::kernel(double x) const {
    if (power == 2) {
        const double amplitude = numerics::sinxx(x);
        return four_pi * amplitude * amplitude;
    }
    if (power == 4) {
        // Radii are relative to R. For example, rad56 0.1 gives 1.1 and 0.9, and the amplitude is
        // the difference of the two spheres' amplitudes, each weighted by its radius cubed.
        const double outer = 1.0 + rad56;
        const double inner = 1.0 - rad56;
        const double amplitude =
            outer * outer * outer * numerics::sphamp(outer * x) - inner * inner * inner * numerics::sphamp(inner * x);
        return four_pi_ninths * amplitude * amplitude;
    }
    // Reached while power is still neither 2 nor 4, as after construction when no thickness was
    // given.
    throw std::logic_error("spherical shells: no kernel before the shell thickness is known");
}

double polydisperse_spherical_shells::kernel_range() const {
    return power == 2 || power == 4 ? std::numeric_limits<double>::infinity() : -1.0;
}

// ---------------------------------------------------------------------------------------
// Curve preparation

namespace {

void check_lengths(std::span<const double> s, std::span<double> intensity, std::span<double> errors) {
    if (s.size() != intensity.size() || s.size() != errors.size()) {
        throw std::invalid_argument("normalise: s, intensities and errors differ in length");
    }
}

// 2 J1(x) / x, whose limit at x = 0 is 1.
double cross_section_amplitude(double x) {
    // Below 1e-4 the first two series terms are used, which avoids 0 / 0 at x = 0.
    if (std::abs(x) < 1e-4) return 1.0 - x * x / 8.0;
    return 2.0 * numerics::bessj1(x) / x;
}

}  // namespace

bool monodisperse_flat::normalise(std::span<const double> s, std::span<double> intensity, std::span<double> errors) {
    check_lengths(s, intensity, errors);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Intensities and errors are scaled alike, so their ratios stay unchanged. For example, s
        // = 2 multiplies both by 4.
        intensity[i] *= s[i] * s[i];
        errors[i] *= s[i] * s[i];
    }
    return set_norm_and_divide(intensity, errors);
}

bool monodisperse_rods::normalise(std::span<const double> s, std::span<double> intensity, std::span<double> errors) {
    check_lengths(s, intensity, errors);
    for (std::size_t i = 0; i < s.size(); ++i) {
        intensity[i] *= s[i];
        errors[i] *= s[i];
    }
    return set_norm_and_divide(intensity, errors);
}

bool polydisperse_long_cylinders::normalise(std::span<const double> s, std::span<double> intensity,
                                            std::span<double> errors) {
    check_lengths(s, intensity, errors);
    // With rad56 at or below zero_threshold the curve goes to set_norm_and_divide without the
    // cross-section division.
    if (rad56 > zero_threshold) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double v = cross_section_amplitude(rad56 * s[i]);
            intensity[i] /= v * v;
            errors[i] /= v * v;
        }
    }
    return set_norm_and_divide(intensity, errors);
}

}  // namespace vard5
