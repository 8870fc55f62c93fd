#pragma once

#include <algorithm>
#include <cmath>
#include <span>

// Tests on the points of a curve that the weights and the run rely on.

namespace vard5 {

inline bool all_finite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Finite s that never decrease and rise from the first to the last point: every spacing
// weight is then the square root of a number that is neither negative nor undefined.
inline bool usable_spacing(std::span<const double> s) {
    if (s.size() < 2 || !all_finite(s)) return false;
    return std::is_sorted(s.begin(), s.end()) && s.back() > s.front();
}

}  // namespace vard5
