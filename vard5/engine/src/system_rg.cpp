#include <cmath>
#include <stdexcept>
#include <vector>

#include "system_kinds.hpp"
#include "numerics/basis_function.hpp"
#include "numerics/numerical_helpers.hpp"
#include "vard5/constants.hpp"

// Rg and I(0) of every kind: in real space from the moments of p(r), in reciprocal space
// from a Guinier line through the intensities at small s. The kinds differ only in their
// constants.

namespace vard5 {

system_type::guinier_line system_type::guinier_fit(std::span<const double> s, std::span<const double> intensity) {
    if (s.size() != intensity.size()) throw std::invalid_argument("guinier_fit: s and intensities differ in length");
    std::vector<double> x(s.size());
    std::vector<double> y(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        x[i] = s[i] * s[i];
        y[i] = std::log(intensity[i] + zero_threshold);
    }
    const numerics::Line line = numerics::alin(static_cast<int>(s.size()), 0, x, y);
    return {line.slope, std::exp(line.intercept)};
}

rg_i0 system_type::real_space_moments(double factor, std::span<const double> r, std::span<const double> p) const {
    if (r.size() != p.size() || r.size() < 2) {
        throw std::invalid_argument("real_space_moments: needs at least two r points, as many as p values");
    }
    // The first point enters with half weight, and only when it is not multiplied by a power
    // of r; the last one with full weight.
    double s0 = power == 0 ? 0.5 * p[0] : 0.0;
    double s2 = 0.0;
    for (std::size_t i = 1; i < r.size(); ++i) {
        s0 += numerics::integer_power(r[i], power) * p[i];
        s2 += numerics::integer_power(r[i], power + 2) * p[i];
    }
    return {std::sqrt(std::abs(factor * s2 / s0)), (r[1] - r[0]) * s0 * norm};
}

namespace {

// Rg from the Guinier slope for a line ln I = ln I(0) - Rg^2 s^2 / k.
rg_i0 guinier_result(double k, double slope, double i0) { return {std::sqrt(k * std::abs(slope)), i0}; }

}  // namespace

rg_i0 arbitrary_monodisperse::real_space_rg(std::span<const double> r, std::span<const double> p) const {
    rg_i0 result = real_space_moments(0.5, r, p);
    result.i0 *= four_pi;
    return result;
}

rg_i0 arbitrary_monodisperse::reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const {
    const guinier_line line = guinier_fit(s, intensity);
    return guinier_result(3.0, line.slope, line.i0);
}

rg_i0 polydisperse_spheres::real_space_rg(std::span<const double> r, std::span<const double> p) const {
    rg_i0 result = real_space_moments(0.6, r, p);
    result.i0 *= four_pi / 3.0;
    return result;
}

rg_i0 polydisperse_spheres::reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const {
    const guinier_line line = guinier_fit(s, intensity);
    return guinier_result(3.0, line.slope, line.i0);
}

// A form factor from a file carries no Rg formula.
rg_i0 arbitrary_polydisperse::real_space_rg(std::span<const double>, std::span<const double>) const { return {}; }

rg_i0 arbitrary_polydisperse::reciprocal_space_rg(std::span<const double>, std::span<const double>) const {
    return {};
}

rg_i0 monodisperse_flat::real_space_rg(std::span<const double> r, std::span<const double> p) const {
    rg_i0 result = real_space_moments(0.5, r, p);
    result.i0 *= pi;
    return result;
}

// The intensities were multiplied by s^2.
rg_i0 monodisperse_flat::reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const {
    const guinier_line line = guinier_fit(s, intensity);
    return guinier_result(1.0, line.slope, line.i0);
}

rg_i0 monodisperse_rods::real_space_rg(std::span<const double> r, std::span<const double> p) const {
    rg_i0 result = real_space_moments(0.5, r, p);
    result.i0 *= two_pi;
    return result;
}

// The intensities were multiplied by s.
rg_i0 monodisperse_rods::reciprocal_space_rg(std::span<const double> s, std::span<const double> intensity) const {
    const guinier_line line = guinier_fit(s, intensity);
    return guinier_result(2.0, line.slope, line.i0);
}

rg_i0 polydisperse_long_cylinders::real_space_rg(std::span<const double> r, std::span<const double> p) const {
    return real_space_moments(0.08333333333333333, r, p);
}

rg_i0 polydisperse_long_cylinders::reciprocal_space_rg(std::span<const double> s,
                                                       std::span<const double> intensity) const {
    const guinier_line line = guinier_fit(s, intensity);
    return guinier_result(3.0, line.slope, line.i0);
}

rg_i0 polydisperse_spherical_shells::real_space_rg(std::span<const double> r, std::span<const double> p) const {
    rg_i0 result = real_space_moments(1.0, r, p);
    if (power == 2) {
        result.i0 *= four_pi;
    } else if (power == 4) {
        // The squared amplitude of the job's kernel at x = 0.
        const double t = rad56;
        const double amplitude = 2.0 * t * (t * t + 3.0);
        result.i0 *= four_pi_ninths * amplitude * amplitude;
    }
    return result;
}

rg_i0 polydisperse_spherical_shells::reciprocal_space_rg(std::span<const double> s,
                                                         std::span<const double> intensity) const {
    const guinier_line line = guinier_fit(s, intensity);
    return guinier_result(3.0, line.slope, line.i0);
}

}  // namespace vard5
