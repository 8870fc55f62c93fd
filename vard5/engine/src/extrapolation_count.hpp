#pragma once

#include <cmath>

// How far the merged curve starts from s = 0, counted in steps of its first spacing: the
// results extrapolate the curve towards 0 on a grid of that many points.

namespace vard5 {

// ceil(s1 / (s2 - s1)), kept as a double: the run admits only curves whose count is finite
// and at most extrapolation_count_limit, so a zero or tiny first spacing never reaches an
// integer conversion or a grid of that size.
inline double extrapolation_count(double s1, double s2) { return std::ceil(s1 / (s2 - s1)); }

// A curve whose first two points lie closer than a millionth of s1 holds a near-duplicate
// point, not a sampling that the extrapolation can follow.
inline constexpr double extrapolation_count_limit = 1e6;

// Below this first s (2^-23) the curve counts as starting at 0 and is not extrapolated.
inline constexpr double start_at_zero = 1.1920928955078125e-7;

}  // namespace vard5
