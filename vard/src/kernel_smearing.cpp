/*
 * Fills the wavelength, slit-height and slit-width tables of the run's SmearingProfiles from their
 * keyword parameters. Each slit profile is divided by its trapezoid area, and its point count is
 * set only after that succeeds. smearing_type then turns the set of profiles present into a number
 * from 1 to 8.
 */
#include <cmath>
#include <optional>
#include <span>

#include "kernel_setup.hpp"
#include "numerics/numerical_helpers.hpp"

// The one-dimensional smearing profiles of a run, tabulated from the keyword parameters.

namespace vard {

namespace {

using numerics::SmearingProfiles;

constexpr int wavelength_points = 11;
constexpr int slit_points = SmearingProfiles::width_points;

// The trapezoid area of a profile, or nullopt when it has no positive area to normalise.
std::optional<double> positive_area(std::span<const double> t, std::span<const double> weights) {
    const double area = numerics::trap(t, weights);
    if (!(area > 0.0) || !std::isfinite(area)) return std::nullopt;
    return area;
}

}  // namespace

void tabulate_wavelength_spread(double fwhm, SmearingProfiles& sefun) {
    for (int k = 0; k < wavelength_points; ++k) {
        // The 11 abscissae step by fwhm / 5 from 1 - fwhm, so k = 10 reaches 1 + fwhm; for fwhm
        // 0.1 they run 0.90, 0.92, ... 1.10.
        const double x = (1.0 - fwhm) + k * fwhm / 5;
        sefun.tl[k] = x;
        sefun.wl[k] = numerics::g0(fwhm, x);
    }
    sefun.nl = wavelength_points;
}

bool tabulate_slit_height(double ah, double lh, SmearingProfiles& sefun) {
    // With ah = 0 the trapezoid has no flat top to divide by.
    if (ah == 0.0) return false;
    for (int k = 0; k < slit_points; ++k) {
        // Step (ah + lh) / 60, so k = 30 reaches (ah + lh) / 2; for ah 2 and lh 1 the offsets run
        // 0, 0.05, ... 1.5.
        const double t = k * (ah + lh) / 60;
        sefun.th[k] = t;
        sefun.wh[k] = numerics::w(ah, lh, t);
    }
    const std::span<double> weights = std::span(sefun.wh).first(slit_points);
    const std::optional<double> area = positive_area(std::span(sefun.th).first(slit_points), weights);
    if (!area) return false;
    // The offsets start at 0, and the weights are brought to an area of 0.5.
    for (double& weight : weights) weight *= 0.5 / *area;
    // nh is set only here, so a refused profile leaves the earlier count in place.
    sefun.nh = slit_points;
    return true;
}

bool tabulate_slit_width(double aw, double lw, SmearingProfiles& sefun) {
    if (aw == 0.0) return false;
    for (int k = 0; k < slit_points; ++k) {
        // Step (aw + lw) / 30 from -(aw + lw) / 2, so k = 30 ends at +(aw + lw) / 2.
        const double t = -(aw + lw) / 2 + k * (aw + lw) / 30;
        sefun.tx[k] = t;
        sefun.wx[k] = numerics::w(aw, lw, t);
    }
    const std::optional<double> area = positive_area(sefun.tx, sefun.wx);
    if (!area) return false;
    for (double& weight : sefun.wx) weight /= *area;
    sefun.nx = slit_points;
    return true;
}

// Tests the larger combinations first: height and width without wavelength give 7, and no profile
// gives 1.
int smearing_type(bool wavelength, bool height, bool width) {
    if (wavelength && height && width) return 8;
    if (height && width) return 7;
    if (wavelength && width) return 6;
    if (wavelength && height) return 5;
    if (width) return 4;
    if (height) return 3;
    if (wavelength) return 2;
    return 1;
}

}  // namespace vard
