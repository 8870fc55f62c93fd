#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "numerics/numerical_helpers.hpp"
#include "util/machine_constants.hpp"

namespace numerics {

Extrema minmax(std::span<const double> x) {
    if (x.empty()) throw std::invalid_argument("minmax: empty array");
    Extrema e{x[0], x[0]};
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i] < e.min) {
            e.min = x[i];
        } else if (x[i] > e.max) {
            e.max = x[i];
        }
    }
    return e;
}

double f01norm2(std::span<const double> x) {
    if (x.empty()) return 0.0;
    if (x.size() == 1) return std::abs(x[0]);
    double largest = 0.0;
    for (double v : x) largest = std::max(largest, std::abs(v));
    if (largest == 0.0) return 0.0;

    // Ratios to the largest element lie in [0, 1]: their squares cannot overflow, and the
    // small ones are summed apart so that they are not lost against the large ones.
    static const double small_ratio = std::pow(util::x02rmdc(2), 0.15);
    double small_sum = 0.0, large_sum = 0.0;
    for (double v : x) {
        const double ratio = std::abs(v) / largest;
        (ratio < small_ratio ? small_sum : large_sum) += ratio * ratio;
    }
    return largest * std::sqrt(small_sum + large_sum);
}

}  // namespace numerics
