#include <array>
#include <cmath>
#include <string>

#include "numerics/beam_profile.hpp"
#include "util/messages.hpp"

// Radial profile of a beam matrix: ring averages about the centroid, weighted by the ring
// radius so that each entry is the weight of its whole ring, smoothed and normalised.

namespace numerics {

namespace {

constexpr int max_rings = BeamProfile::max_size;
// Rings are 0.75 pixel apart; a pixel at distance d from the centroid falls into ring
// int(d / 0.75 + 1.501), counted from 1.
constexpr double ring_spacing = 0.75;
constexpr double ring_offset = 1.501f;
// Weight of the outermost ring after smoothing.
constexpr double edge_factor = 1.3333f;

std::string refusal(const std::string& text) { return util::message_head("AVBEAM", 'E') + text; }

struct Centroid {
    double row;
    double column;
};

}  // namespace

BeamRefusal avbeam(const BeamProfile& beam, RadialProfile& prof) {
    const int n = beam.nbeam;
    if (n < 2) return {};
    if (n > max_rings) return refusal("Beam matrix size " + std::to_string(n) + " exceeds 21.");

    double sum = 0.0;
    Centroid centre{0.0, 0.0};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double value = beam.beam[i][j];
            sum += value;
            centre.row += (i + 1) * value;
            centre.column += (j + 1) * value;
        }
    }
    if (!std::isfinite(sum) || sum == 0.0) {
        return refusal("Beam matrix sums to zero or is not finite.");
    }
    centre.row /= sum;
    centre.column /= sum;

    // Ring sums and pixel counts; pixels beyond ring n do not take part.
    RadialProfile ring_sum{};
    std::array<int, max_rings> ring_count{};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double di = i + 1 - centre.row;
            const double dj = j + 1 - centre.column;
            const double distance = std::sqrt(di * di + dj * dj);
            const double position = distance / ring_spacing + ring_offset;
            const int ring = position < max_rings ? static_cast<int>(position) : max_rings;
            if (ring > n) continue;
            ring_sum[ring - 1] += beam.beam[i][j];
            ++ring_count[ring - 1];
        }
    }
    for (int k = 0; k < n; ++k) {
        prof[k] = ring_count[k] != 0 ? ring_sum[k] / ring_count[k] * k : 0.0;
    }

    // Smoothing with weights 1, 2, 1 (kept at single precision) and normalisation by
    // the trapezoid area with unit spacing.
    double area = 0.0;
    if (n == 2) {
        prof[0] = 0.0;
        prof[1] = 2 * prof[1] * edge_factor;
        area = prof[1] * 0.5;
    } else {
        RadialProfile smoothed{};
        for (int k = 1; k < n - 1; ++k) {
            smoothed[k] = static_cast<float>(prof[k - 1] + 2 * prof[k] + prof[k + 1]);
        }
        prof[n - 1] = (2 * prof[n - 1] + prof[n - 2]) * edge_factor;
        prof[0] = 0.0;
        area = 0.5 * prof[n - 1];
        for (int k = 1; k < n - 1; ++k) {
            prof[k] = smoothed[k];
            area += smoothed[k];
        }
    }
    if (!std::isfinite(area) || area == 0.0) {
        return refusal("Beam profile has no weight outside its centre.");
    }
    for (int k = 0; k < n; ++k) prof[k] /= area;
    return {};
}

}  // namespace numerics
