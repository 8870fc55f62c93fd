#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

// Preparing a measured curve for the solver: filling in missing standard deviations
// (esterr, by local cubic smoothing: smoerr, coefer, polyval, dispers) and joining runs
// of consecutive points (joipts). The packed triangular matrix routines behind the cubic
// fit (trchlu, trinv, trsinv) are declared here too.
//
// A curve is three parallel arrays s, intensity and err sorted by increasing s; an
// err of 0 or less means that no standard deviation was given. Arrays that do not
// belong together (different lengths, a window outside the curve) throw
// std::invalid_argument.

namespace numerics {

// Replaces every err(i) <= 0 by an estimate; the other errors stay. deviat > 0 is a
// relative error in percent. deviat <= 0 estimates the errors from the scatter of the
// curve about its smoothed logarithm; that needs at least estimate_min_points points,
// and a shorter curve falls back to a relative error of
// short_curve_relative_error_percent.
void esterr(std::span<const double> s, std::span<const double> intensity, std::span<double> err,
            double deviat);
inline constexpr int estimate_min_points = 6;
inline constexpr double short_curve_relative_error_percent = 5.0;

// Neighbours on each side of the smoothing windows that esterr uses for a curve of n
// points (at least estimate_min_points): the first pass, and the two passes after it.
struct SmoothingWindows {
    int first;
    int later;
};
SmoothingWindows esterr_windows(int n);

// Local weighted cubic smoothing of y(x) with standard deviations sig over windows of
// 2*nn+1 points: the smoothed values ys and their spread es. nn above 256 is reduced
// to 256 with a console warning. The window must fit in the curve (2*nn+1 <= N).
void smoerr(int nn, std::span<const double> x, std::span<const double> y,
            std::span<const double> sig, std::span<double> ys, std::span<double> es);

// Cubic c[0] t^3 + c[1] t^2 + c[2] t + c[3].
using Cubic = std::array<double, 4>;
// The 4 x 4 covariance of a cubic's coefficients, by columns, in the order t^3, t^2, t, 1.
using CubicCovariance = std::array<double, 16>;
struct CubicFit {
    Cubic c;
    CubicCovariance cov;
};

// Weighted (1/sig^2) least-squares cubic over the points centre-nn..centre+nn (0-based)
// of y, whose abscissae are t[0..2*nn]. A singular fit gives zero rows and columns in
// the covariance instead of failing.
CubicFit coefer(int nn, int centre, std::span<const double> t, std::span<const double> y,
                std::span<const double> sig);
// The cubic's value at t.
double polyval(double t, const Cubic& c);
// The spread of the fitted value at t: sqrt(v' cov v) with v = (t^3, t^2, t, 1).
double dispers(double t, const CubicCovariance& cov);

// Packed storage of a symmetric or lower-triangular matrix of order m: the lower
// triangle by rows, m*(m+1)/2 values; element (r, c), c <= r, 0-based, at r*(r+1)/2 + c.
constexpr std::size_t packed_size(int m) { return static_cast<std::size_t>(m) * (m + 1) / 2; }
constexpr std::size_t packed_index(int row, int column) {
    return static_cast<std::size_t>(row) * (row + 1) / 2 + column;
}

// Cholesky factor: l such that a = l * l'. A column whose pivot is not positive is set
// to zero. l may be the same array as a.
void trchlu(std::span<const double> a, std::span<double> l, int m);
// Inverse of the lower-triangular l; a column with a pivot of 0 or less is zero. inv
// may be the same array as l.
void trinv(std::span<const double> l, std::span<double> inv, int m);
// Inverse of the symmetric positive definite a, through its Cholesky factor; a singular
// a gives zero rows and columns. inv may be the same array as a.
void trsinv(std::span<const double> a, std::span<double> inv, int m);

struct JoinedCurve {
    std::vector<double> s;
    std::vector<double> intensity;
    std::vector<double> err;
};
// A copy of the curve with at most nmax points: every g consecutive points, g the
// smallest count that suffices, become one point with their mean s and intensity and
// the error sqrt(sum err^2) / m of their mean (the last group may be shorter). With
// g > 1 the interactive program says on the console how many points were joined.
JoinedCurve joipts(std::span<const double> s, std::span<const double> intensity,
                   std::span<const double> err, int nmax);

}  // namespace numerics
