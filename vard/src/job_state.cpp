/*
 * Trims and slices a job's measured curve and records the side files it reads; truncate keeps the
 * three arrays equal in length and n1 within them.
 */
#include "job_state.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "graphics/plot.hpp"

namespace vard {

void Curve::truncate(std::size_t n) {
    n = std::min(n, size());
    s.resize(n);
    intensity.resize(n);
    err.resize(n);
    n1 = std::min(n1, n);
}

void Curve::clear() { truncate(0); }

CurveRange curve_range(Curve& curve, std::size_t first, std::size_t count) {
    // Written as count > size - first so that first + count cannot overflow: with size 10, first 8
    // and count 3 it throws.
    if (first > curve.size() || count > curve.size() - first) {
        throw std::out_of_range("curve_range: the points lie beyond the curve");
    }
    return {std::span<double>(curve.s).subspan(first, count), std::span<double>(curve.intensity).subspan(first, count),
            std::span<double>(curve.err).subspan(first, count)};
}

void add_side_file(JobState& job, std::string name) {
    graphics::note_run_file(name);
    job.side_files.push_back(std::move(name));
}

}  // namespace vard
