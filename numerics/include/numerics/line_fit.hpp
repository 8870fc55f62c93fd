#pragma once

#include <span>

// Least-squares straight lines y = a + b x with the standard errors of a and b: `fit` for
// the Guinier estimate, `linfit` for the end-slope term of the batch engine's total
// estimate.
//
// Arrays that do not belong together (different lengths, fewer values than points)
// throw std::invalid_argument.

namespace numerics {

struct FitResult {
    double a;     // intercept
    double b;     // slope
    double siga;  // standard error of a
    double sigb;  // standard error of b
    double chi2;  // sum of squared residuals, each divided by its sig when weighted
};

// Line through all points of x and y. Weighted: point i counts with 1/sig[i]^2 and the
// standard errors follow from the sig. Unweighted: sig is not read (it may be empty) and
// the standard errors are scaled by the scatter sqrt(chi2 / (n - 2)), or are 0 for two
// points, which the line meets exactly. Fewer than two points or equal abscissae give NaN.
FitResult fit(std::span<const double> x, std::span<const double> y, std::span<const double> sig,
              bool weighted);

struct LinfitResult {
    double a;     // intercept
    double siga;  // standard error of a
    double b;     // slope
    double sigb;  // standard error of b
    double r;     // correlation coefficient
};

// The most points that linfit takes.
inline constexpr int linfit_max_points = 2048;

// Line through the first np points of x and y (each rounded to single precision on entry,
// the sums kept in double precision). More than linfit_max_points points: np is lowered
// to that limit and " -- W - Linfit: number of point was reduced" is written on the
// console. mode 1 weights point i by 1/sig[i]^2 where sig[i] >= 0.001 (single precision)
// and leaves it out otherwise; any other mode weights every point by 1 and reads no sig.
// mode 0 scales the standard errors by the scatter of the points about the line.
// Degenerate sets (one point, equal abscissae, two points in mode 0) give values that are
// not finite.
LinfitResult linfit(std::span<const double> x, std::span<const double> y,
                    std::span<const double> sig, int& np, int mode);

}  // namespace numerics
