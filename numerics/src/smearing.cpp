/*
 * Prepares smearing profiles: wavnor rescales a wavelength distribution to mean 1 with unit area,
 * grid resamples the tabulated wavelength and height profiles onto the fixed equidistant grid the
 * kernels sum over, and w and g0 are unit-area trapezoid and triangle profiles.
 */
#include "numerics/smearing.hpp"

#include <cmath>
#include <stdexcept>

#include "numerics/basis_function.hpp"
#include "numerics/numerical_helpers.hpp"

namespace numerics {

namespace {

using Grid = std::array<double, SmearingProfiles::grid_points>;

// Values of the n tabulated weights at grid_points equidistant abscissae spanning the
// same range, by linear interpolation between the (equally spaced) tabulated points.
Grid resampled_weights(const Grid& abscissae, const Grid& weights, int n) {
    constexpr int steps = SmearingProfiles::grid_points - 1;
    const double a = abscissae[0];
    // h takes the table as equally spaced; d spaces the new grid over the same range.
    const double h = (abscissae[n - 1] - a) / (n - 1);
    const double d = (abscissae[n - 1] - a) / steps;
    Grid v{};
    for (int k = 0; k <= steps; ++k) {
        const double q = a + k * d;
        const int i = clamped_index((q - a) / h, n - 2);
        v[k] = weights[i] + (weights[i + 1] - weights[i]) * (q - a - i * h) / h;
    }
    return v;
}

Grid resampled_abscissae(double a, double last) {
    constexpr int steps = SmearingProfiles::grid_points - 1;
    const double d = (last - a) / steps;
    Grid t{};
    for (int k = 0; k <= steps; ++k) t[k] = a + k * d;
    return t;
}

}  // namespace

WavelengthMoments wavnor(std::span<const double> x, std::span<const double> w, std::span<double> xr,
                         std::span<double> wr) {
    const std::size_t n = x.size();
    if (w.size() != n || xr.size() != n || wr.size() != n) {
        throw std::invalid_argument("wavnor: arrays of different lengths");
    }
    const double area = trap(x, w);
    double moment = 0.0;
    for (std::size_t i = 1; i < n; ++i) moment += w[i] * x[i] * (x[i] - x[i - 1]);
    // Rectangle rule with right endpoints for the first moment, divided by the trapezoid area,
    // gives the mean.
    const double mean = moment / area;

    for (std::size_t i = 0; i < n; ++i) xr[i] = x[i] / mean;
    const double relative_area = trap(xr, w);
    // As xr = x / mean, relative_area is area / mean, and wr has unit area over xr.
    for (std::size_t i = 0; i < n; ++i) wr[i] = w[i] / relative_area;

    double second = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double offset = 1.0 - xr[i];
        second += offset * offset * wr[i] * (xr[i] - xr[i - 1]);
    }
    return {mean, std::sqrt(second)};
}

void grid(SmearingProfiles& sefun, bool fh, bool fl) {
    if (fl && sefun.nl >= 2) {
        // The weights are resampled before tl is replaced, since the resampling reads the old
        // abscissae.
        const Grid v = resampled_weights(sefun.tl, sefun.wl, sefun.nl);
        sefun.tl = resampled_abscissae(sefun.tl[0], sefun.tl[sefun.nl - 1]);
        sefun.wl = v;
    }
    if (fh && sefun.nh >= 2) {
        Grid v = resampled_weights(sefun.th, sefun.wh, sefun.nh);
        // The t = 0 weight is halved here; the slit kernels double their height sums and count on
        // it.
        v[0] = sefun.wh[0] / 2;
        sefun.th = resampled_abscissae(sefun.th[0], sefun.th[sefun.nh - 1]);
        sefun.wh = v;
        for (int k = 0; k < SmearingProfiles::grid_points; ++k) {
            sefun.th2[k] = sefun.th[k] * sefun.th[k];
        }
    }
}

double w(double a, double l, double t) {
    const double u = std::abs(t);
    if (u < (a - l) / 2) return 1.0 / a;
    // Example a = 2, l = 1: 0.5 for |t| < 0.5, falling linearly to 0 at |t| = 1.5, 0.25 at |t| =
    // 1; the area is 1.
    if (u < (a + l) / 2) return ((a + l) / 2 - u) / (a * l);
    return 0.0;
}

// Triangle peaked at x = 1 with height 1/f and half-width f; f = 0.1, x = 0.95 gives 5.
double g0(double f, double x) {
    if (1.0 - f < x && x < 1.0) return (x + f - 1.0) / (f * f);
    if (1.0 <= x && x < 1.0 + f) return (1.0 + f - x) / (f * f);
    return 0.0;
}

}  // namespace numerics
