/*
 * Computes the weights of one run's points in place in w, leaving entries outside [first, last]
 * untouched.
 */
#include <cmath>
#include <stdexcept>

#include "alpha_search.hpp"

namespace vard {

void run_weights(std::span<const double> s, std::span<const double> err, std::size_t first, std::size_t last,
                 std::span<double> w) {
    if (first > last || last >= s.size() || err.size() < s.size() || w.size() < s.size()) {
        throw std::invalid_argument("run_weights: the run lies beyond the curve");
    }
    const double span = s[last] - s[first];
    // !(span > 0) also catches a NaN span and s that falls from first to last.
    if (first == last || !(span > 0.0)) {
        for (std::size_t i = first; i <= last; ++i) w[i] = 1.0 / err[i];
        return;
    }
    const double h = span / static_cast<double>(last - first);
    // For s = 0, 1, 3 the span is 3 and h = 1.5, so the weights are sqrt(1/3), 1 and sqrt(2/3),
    // each divided by its point's err.
    w[first] = std::sqrt((s[first + 1] - s[first]) * 0.5 / h) / err[first];
    for (std::size_t i = first + 1; i < last; ++i) w[i] = std::sqrt((s[i + 1] - s[i - 1]) * 0.5 / h) / err[i];
    w[last] = std::sqrt((s[last] - s[last - 1]) * 0.5 / h) / err[last];
}

}  // namespace vard
