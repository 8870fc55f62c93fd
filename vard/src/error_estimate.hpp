#pragma once

#include <string_view>

#include "solution.hpp"

// Statistical errors of p(r) and of the real-space Rg and I(0) by simulation: 100 copies of
// the data with Gaussian noise of the measured standard deviations, each solved at the final
// ALPHA on the factorised problem; the errors are the root-mean-square deviations of the
// copies' results from the final ones. EVAERR switches it on, PLOERR plots p(r) with its
// errors.

namespace vard {

inline constexpr int monte_carlo_copies = 100;

// The estimate with the seed taken from the clock's date-time stamp.
void estimate_errors(SolveContext& context);

// The same with a given 24-character date-time stamp as the seed source, so that a run can be
// repeated exactly.
void estimate_errors(SolveContext& context, std::string_view stamp);

// Whether the estimate's errors are certainly finite numbers, whatever its seed: true only when
// a bound on every copy's deviation from the final solution, taken from the data, the weights
// and ALPHA, keeps the errors far inside the range of the doubles. Their finiteness is the only
// thing of the estimate that a caller who keeps no output file can see (a job whose errors are
// not finite fails).
bool errors_certainly_finite(const SolveContext& context);

// The seed of a stamp: its characters 20-21 and 23-24 read as one integer, blanks ignored
// (the minutes and seconds of the engine's stamp, MMSS). A stamp too short, or characters that
// are not digits, give 0.
int monte_carlo_seed(std::string_view stamp);

// Advances the seed, s = (106 s + 1283) mod 6075, and returns the noise generator's skip
// count for the next copy, -6000 s / 6075 truncated towards zero (-5999..0).
int next_noise_start(int& seed);

}  // namespace vard
