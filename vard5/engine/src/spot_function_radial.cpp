#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "spot_function.hpp"

namespace vard5 {

namespace {

constexpr double ring_spacing = 0.75;
// The outermost ring is smoothed with its inner neighbour only.
constexpr double outer_ring_factor = 4.0 / 3.0;

}  // namespace

std::optional<std::vector<double>> radial_profile(const std::vector<double>& spot, int n) {
    const auto size = static_cast<std::size_t>(n);
    if (n < 2 || spot.size() != size * size) return std::nullopt;

    // Centroid, pixels numbered from 1.
    double total = 0.0;
    double row_moment = 0.0;
    double column_moment = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t j = 0; j < size; ++j) {
            const double value = spot[i * size + j];
            total += value;
            row_moment += static_cast<double>(i + 1) * value;
            column_moment += static_cast<double>(j + 1) * value;
        }
    }
    if (!std::isfinite(total) || total == 0.0) return std::nullopt;
    const double centre_row = row_moment / total;
    const double centre_column = column_moment / total;
    if (!std::isfinite(centre_row) || !std::isfinite(centre_column)) return std::nullopt;

    // Ring k (from 0) holds the pixels at round(d / 0.75) = k; those farther out than the
    // last ring join it.
    std::vector<double> ring_sum(size, 0.0);
    std::vector<int> ring_count(size, 0);
    const double last_ring = static_cast<double>(size - 1);
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t j = 0; j < size; ++j) {
            const double d = std::hypot(static_cast<double>(i + 1) - centre_row,
                                        static_cast<double>(j + 1) - centre_column);
            const auto ring = static_cast<std::size_t>(std::fmin(std::round(d / ring_spacing), last_ring));
            ring_sum[ring] += spot[i * size + j];
            ++ring_count[ring];
        }
    }
    // The ring's mean times its radius in rings: the weight of the whole ring.
    std::vector<double> p(size, 0.0);
    for (std::size_t k = 0; k < size; ++k) {
        if (ring_count[k] > 0) p[k] = static_cast<double>(k) * ring_sum[k] / ring_count[k];
    }

    std::vector<double> weights(size, 0.0);
    for (std::size_t k = 1; k + 1 < size; ++k) weights[k] = p[k - 1] + 2.0 * p[k] + p[k + 1];
    weights[size - 1] = (2.0 * p[size - 1] + p[size - 2]) * outer_ring_factor;
    double weight_sum = 0.0;
    for (const double weight : weights) weight_sum += weight;
    if (!std::isfinite(weight_sum) || weight_sum == 0.0) return std::nullopt;
    for (double& weight : weights) {
        weight /= weight_sum;
        if (!std::isfinite(weight)) return std::nullopt;
    }
    return weights;
}

}  // namespace vard5
