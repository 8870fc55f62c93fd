#pragma once

#include <array>
#include <span>

// Tabulated smearing profiles of slit geometry: slit width, slit height and the spread
// of wavelengths, together with the smearing type that selects the kernel element.

namespace numerics {

// The `sefun` block. The width profile keeps its tabulated points; the height and
// wavelength profiles are used with grid_points points once `grid` has resampled them.
// Invariants kept by whoever fills it: 0 <= nx <= width_points, 0 <= nh, nl <= grid_points.
struct SmearingProfiles {
    static constexpr int width_points = 31;
    static constexpr int grid_points = 257;

    // Slit-width offsets in s units, equally spaced and symmetric about 0, and weights.
    std::array<double, width_points> tx{};
    std::array<double, width_points> wx{};
    // Slit-height offsets t >= 0 in s units, equally spaced from th[0] = 0; th2 = th^2 so
    // that the height kernels add it to s^2 directly. After `grid` the weight at t = 0 is
    // half the tabulated one: the height kernels double the whole sum.
    std::array<double, grid_points> th{};
    std::array<double, grid_points> th2{};
    std::array<double, grid_points> wh{};
    // Wavelength abscissae (relative to the mean after `wavnor`) and weights.
    std::array<double, grid_points> tl{};
    std::array<double, grid_points> wl{};
    // Points as tabulated; 0 means no such smearing. After `grid` the resampled arrays
    // hold grid_points points and nh, nl only mark the profiles as present. nl = 1 is a
    // single wavelength.
    int nx = 0;
    int nh = 0;
    int nl = 0;
    // 1 none, 2 wavelength, 3 height, 4 width, 5 wavelength and height, 6 wavelength and
    // width, 7 width and height, 8 all three.
    int ismear = 1;
};

struct WavelengthMoments {
    double mean;
    // Relative second moment about 1 of the normalised distribution.
    double spread;
};

// Normalises a wavelength distribution of at least two points with a nonzero trapezoid
// area: xr = x / mean, wr = w scaled to unit trapezoid area over xr. xr and wr may be the
// arrays x and w themselves. All four arrays must have the same length.
WavelengthMoments wavnor(std::span<const double> x, std::span<const double> w, std::span<double> xr,
                         std::span<double> wr);

// Resamples the wavelength profile (fl) and the slit-height profile (fh) of `sefun` from
// their nl and nh tabulated points, taken as equally spaced, to grid_points points, and
// halves the height weight at t = 0. A profile of fewer than two points is left as it is.
void grid(SmearingProfiles& sefun, bool fh, bool fl);

// Trapezoid of unit area made of two rectangles of widths a >= l, at offset t.
double w(double a, double l, double t);
// Triangle of unit area about 1 with half-width f, at x.
double g0(double f, double x);

}  // namespace numerics
