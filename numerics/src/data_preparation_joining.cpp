/*
 * Shortens a curve to at most nmax points by replacing each run of successive points with its mean
 * abscissa, its mean intensity and the error of that mean. A curve that is already short enough
 * comes back as a plain copy. The interactive engine also reports the group size on the console.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "numerics/data_preparation.hpp"
#include "util/build_variant.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"

namespace numerics {

JoinedCurve joipts(std::span<const double> s, std::span<const double> intensity, std::span<const double> err,
                   int nmax) {
    if (intensity.size() != s.size() || err.size() != s.size()) {
        throw std::invalid_argument("joipts: the arrays differ in length");
    }
    if (nmax < 1) throw std::invalid_argument("joipts: the largest point count must be at least 1");

    const std::size_t n = s.size();
    const std::size_t limit = static_cast<std::size_t>(nmax);
    if (n <= limit) {
        return {{s.begin(), s.end()}, {intensity.begin(), intensity.end()}, {err.begin(), err.end()}};
    }

    // This is the smallest group size that leaves at most nmax groups. For example, n = 1000 and
    // nmax = 300 give group = 999/300 + 1 = 4, and so 250 joined points.
    const std::size_t group = (n - 1) / limit + 1;
    if (util::build_variant().engine_console_output) {
        util::write_record(util::console_output, "( 1x, i4, A )",
                           {static_cast<std::int32_t>(group), std::string_view(" successive data points joined")});
    }

    JoinedCurve joined;
    const std::size_t count = (n + group - 1) / group;
    joined.s.reserve(count);
    joined.intensity.reserve(count);
    joined.err.reserve(count);
    for (std::size_t first = 0; first < n; first += group) {
        // The last group may be shorter than the others, and its mean is taken over its own m
        // points.
        const std::size_t last = std::min(first + group, n);
        const double m = static_cast<double>(last - first);
        double s_sum = 0.0, intensity_sum = 0.0, variance_sum = 0.0;
        for (std::size_t i = first; i < last; ++i) {
            s_sum += s[i];
            intensity_sum += intensity[i];
            variance_sum += err[i] * err[i];
        }
        joined.s.push_back(s_sum / m);
        joined.intensity.push_back(intensity_sum / m);
        // This is the error of a mean of independent errors, sqrt(sum err^2) / m, so joining four
        // equal errors halves them.
        joined.err.push_back(std::sqrt(variance_sum) / m);
    }
    return joined;
}

}  // namespace numerics
