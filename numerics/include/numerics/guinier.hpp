#pragma once

#include <span>

// Guinier estimate of the radius of gyration and the forward intensity of a curve from
// its first points: a straight line fitted to ln(s^k I(s)) against s^2, k = type.

namespace numerics {

// The particle shapes the estimate supports, with the k of s^k I(s).
enum GuinierType : int {
    guinier_globular = 0,  // the particle's radius of gyration
    guinier_rod = 1,       // the cross-section's radius of gyration
    guinier_flat = 2,      // the thickness's radius of gyration
};

// The most points that enter a fit.
inline constexpr int guinier_max_points = 500;
// The fewest.
inline constexpr int guinier_min_points = 5;

struct GuinierEstimate {
    double rg = 0.0;        // radius of gyration; negative for a rising curve
    double rg_error = 0.0;  // its standard error
    double i0 = 0.0;        // I(0), for type k > 0 the forward value of s^k I
    double i0_error = 0.0;  // its standard error
    double quality = -1.0;  // goodness-of-fit probability in [0, 1], or exactly -1: failure
};

// A failure leaves every value but the quality 0.
inline constexpr GuinierEstimate guinier_failure{};

// Estimate from the curve s (increasing), intensity and error, all of one length.
// nrg on entry: the number of points to fit, or 0 to let the estimate choose it from a
// first fit of the first 10 points (the Guinier range s Rg <= 1.3); on return the number
// used. A count outside 5..min(N, 500) is limited to that range with the console warning
// " ESTRG -W- : Nrg = ... estimated, ...  taken". Points of err > 0 weight the fit by
// their relative errors; one point without makes it unweighted.
// Failures: a type other than 0..2 (console message), a curve of fewer than 5 points
// (console message), a first fit that does not fall, and a fit whose goodness cannot be
// computed (values not finite). Arrays of different lengths throw std::invalid_argument.
GuinierEstimate estrg(std::span<const double> s, std::span<const double> intensity,
                      std::span<const double> error, int& nrg, int type);

}  // namespace numerics
