#include <cmath>
#include <stdexcept>

#include "numerics/kernel.hpp"

// Kernel element for a two-dimensional primary beam: the basis function averaged over the
// rings of the beam's radial profile (each ring by the trapezoid rule over the half circle)
// and over the wavelength points as read from the beam-profile file.

namespace numerics {

namespace {

constexpr double pi = 3.1415926;
// Ring k of the radial profile lies at radius k * ring_spacing beam pixels.
constexpr double ring_spacing = 0.75;

// Integral over the half circle of K0 at the scattering vector s offset by a beam point at
// radius rho, for the scaled distance rr = r / lambda. The angle is sampled more finely
// as rho * rr grows: 5 to 42 points.
double ring_integral(double s, double rho, double rr, const BasisFunctionTable& form) {
    const int p = clamped_index(3 * rho * rr, 43);
    int interior = 3;
    double dphi = pi / 4;
    if (p > 42) {
        interior = 40;
        dphi = pi / 41;
    } else if (p >= 5) {
        interior = p - 2;
        dphi = pi / (p - 1);
    }
    double sum = 0.5 * (fp(form, std::abs(s - rho) * rr) + fp(form, (s + rho) * rr));
    for (int i = 1; i <= interior; ++i) {
        sum += fp(form, rr * std::sqrt(s * s + rho * rho + 2 * s * rho * std::cos(i * dphi)));
    }
    return dphi * sum;
}

}  // namespace

double ak2(double s, double r, double bs, int nbeam, std::span<const double> prof,
           const BasisFunctionTable& form, const SmearingProfiles& sefun) {
    const int nl = sefun.nl;
    if (nl < 1) return 0.0;
    if (nbeam > 1 && prof.size() < static_cast<std::size_t>(nbeam)) {
        throw std::invalid_argument("ak2: radial profile shorter than the beam");
    }
    double total = 0.0;
    for (int j = 0; j < nl; ++j) {
        const double rr = r / sefun.tl[j];
        double at_wavelength = 0.0;
        if (nbeam <= 1) {
            at_wavelength = pi * fp(form, s * rr);
        } else {
            for (int k = 1; k < nbeam; ++k) {
                const double term = ring_integral(s, k * ring_spacing * bs, rr, form) * prof[k];
                at_wavelength += k == nbeam - 1 ? 0.5 * term : term;
            }
        }
        total += sefun.wl[j] * at_wavelength;
    }
    const double result = total / pi;
    if (nl < 2) return result;
    return result * ((sefun.tl[nl - 1] - sefun.tl[0]) / (nl - 1));
}

}  // namespace numerics
