/*
 * Fits y = slope x + intercept, unweighted, to n points from index first on, returning slope then
 * intercept.
 */
#include <stdexcept>

#include "numerics/numerical_helpers.hpp"

namespace numerics {

Line alin(int n, int first, std::span<const double> x, std::span<const double> y) {
    const bool inside = n >= 0 && first >= 0 && static_cast<std::size_t>(first) + n <= x.size() &&
                        static_cast<std::size_t>(first) + n <= y.size();
    if (!inside) throw std::invalid_argument("alin: the points lie outside the arrays");
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (int i = first; i < first + n; ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    // Example: points (0, 1) and (1, 3) give d = 1, slope 2 and intercept 1.
    const double d = n * sxx - sx * sx;
    return {(n * sxy - sx * sy) / d, (sy * sxx - sx * sxy) / d};
}

}  // namespace numerics
