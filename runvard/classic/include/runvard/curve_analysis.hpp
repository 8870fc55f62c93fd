#pragma once

#include <span>

// The front end's look at the loaded curve before the engine runs: the negative tail, the
// radius of gyration and the end of the range used. Point numbers are 1-based counts.

namespace runvard {

// The number of points left after the negative tail is dropped: summing the intensities from
// the last point downwards, the point at which the sum turns negative and every point behind
// it go, and the trim starts again from the new last point. A NaN sum is never negative.
int trimmed_count(std::span<const double> intensity);

struct RgEstimate {
    double rg = 0.0;       // <= 0: none found
    double limit = 12.0;   // the largest s*Rg of the range used
};

// Rg from the command line (given > 0, limit 8) or by Guinier fits on the points after `skip`
// among the first n: 15 points from the first used point, and when that fails 25 points from
// the point of the largest intensity (limit 12 for both). Fits never reach beyond point n;
// fewer than 5 points there make a fit fail.
RgEstimate radius_of_gyration(std::span<const double> s, std::span<const double> intensity,
                              std::span<const double> error, int n, int skip, double given_rg);

// The number of leading points (at most n) with s*rg <= limit; counting stops at the first
// point beyond it.
int points_within(std::span<const double> s, int n, double rg, double limit);

}  // namespace runvard
