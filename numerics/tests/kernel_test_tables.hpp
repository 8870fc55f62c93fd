#pragma once

#include <cmath>
#include <functional>
#include <span>

#include "numerics/basis_function.hpp"
#include "numerics/smearing.hpp"

// Test fixtures shared by the kernel and design-matrix tests: basis-function tables of
// known functions and slit and wavelength profiles tabulated the way the engine's kernel
// set-up tabulates them.

namespace numerics::test {

// K0 = f tabulated on ntab points from 0 to xmax.
inline BasisFunctionTable make_table(const std::function<double(double)>& f, double xmax,
                                     int ntab = BasisFunctionTable::capacity) {
    BasisFunctionTable form;
    form.ntab = ntab;
    form.step = xmax / (ntab - 1);
    form.rstep = 1.0 / form.step;
    for (int i = 0; i < ntab; ++i) form.tab[i] = f(i * form.step);
    return form;
}

inline double gaussian(double x) { return std::exp(-x * x); }

// Slit-height profile of the trapezoid (ah, lh): 31 points from 0 to (ah + lh)/2, scaled
// to trapezoid area 0.5 over t >= 0, then resampled to 257 points.
inline void set_height_profile(SmearingProfiles& sefun, double ah, double lh) {
    constexpr int points = 31;
    double area = 0.0;
    for (int k = 0; k < points; ++k) {
        sefun.th[k] = k * (ah + lh) / 60;
        sefun.wh[k] = w(ah, lh, sefun.th[k]);
        if (k > 0) area += (sefun.th[k] - sefun.th[k - 1]) * (sefun.wh[k] + sefun.wh[k - 1]) / 2;
    }
    for (int k = 0; k < points; ++k) sefun.wh[k] *= 0.5 / area;
    sefun.nh = points;
    grid(sefun, true, false);
}

// Slit-width profile of the trapezoid (aw, lw): 31 points from -(aw + lw)/2 to
// (aw + lw)/2, scaled to unit trapezoid area.
inline void set_width_profile(SmearingProfiles& sefun, double aw, double lw) {
    constexpr int points = 31;
    double area = 0.0;
    for (int k = 0; k < points; ++k) {
        sefun.tx[k] = -(aw + lw) / 2 + k * (aw + lw) / 30;
        sefun.wx[k] = w(aw, lw, sefun.tx[k]);
        if (k > 0) area += (sefun.tx[k] - sefun.tx[k - 1]) * (sefun.wx[k] + sefun.wx[k - 1]) / 2;
    }
    for (int k = 0; k < points; ++k) sefun.wx[k] /= area;
    sefun.nx = points;
}

// Wavelength triangle of half-width f about 1: 11 points, normalised, resampled.
inline void set_wavelength_profile(SmearingProfiles& sefun, double f) {
    constexpr int points = 11;
    for (int k = 0; k < points; ++k) {
        sefun.tl[k] = (1 - f) + k * f / 5;
        sefun.wl[k] = g0(f, sefun.tl[k]);
    }
    sefun.nl = points;
    const auto tl = std::span(sefun.tl).first(points);
    const auto wl = std::span(sefun.wl).first(points);
    wavnor(tl, wl, tl, wl);
    grid(sefun, false, true);
}

}  // namespace numerics::test
