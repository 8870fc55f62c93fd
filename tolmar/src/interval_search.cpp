#include <algorithm>
#include <cmath>

#include "tolmar/guinier_search.hpp"

namespace tolmar {

namespace {

// The first point with the largest intensity in [begin, end).
std::size_t first_maximum(const std::vector<GuinierPoint>& points, std::size_t begin, std::size_t end) {
    std::size_t maximum = begin;
    for (std::size_t p = begin; p != end; ++p) {
        if (points[p].y > points[maximum].y) maximum = p;
    }
    return maximum;
}

// One past the last point of the search range that starts at the maximum. The range runs to the
// first point at or below a tenth of the maximum; when that leaves fewer than 4m points and the
// data go on, it runs instead to the first point at or below a tenth of the largest intensity from
// that cut onwards. It never holds more than 40m points.
std::size_t search_range_end(const std::vector<GuinierPoint>& points, std::size_t maximum, std::size_t m) {
    const std::size_t end = points.size();
    std::size_t cut = find_level_crossing(points, maximum, end, points[maximum].y / 10.0);
    if (4 * m > cut - maximum && cut != end) {
        const std::size_t second = first_maximum(points, cut, end);
        cut = find_level_crossing(points, second, end, points[second].y / 10.0);
    }
    return std::min(cut, maximum + 40 * m);
}

// A point of the search range in fit form: (s², ln I, weight, number). A standard deviation of zero
// or below gets the weight 625 (a 4 % error); a NaN one gives a NaN weight.
GuinierPoint fit_point(const GuinierPoint& p) {
    const double weight = p.e <= 0.0 ? 625.0 : (p.y / p.e) * (p.y / p.e);
    return {p.x * p.x, std::log(p.y), weight, p.number};
}

// Every interval of at least m fit points that is a falling line, stays within the s·Rg limits,
// has a change of sign of its residuals near both ends and residuals in random order. The last
// fit point only ever follows an interval.
std::vector<GuinierCandidate> find_candidates(const std::vector<GuinierPoint>& fit, std::size_t m,
                                              double sminrg_limit, double smaxrg_limit) {
    std::vector<GuinierCandidate> candidates;
    const std::size_t n = fit.size();
    const int end_pairs = static_cast<int>(std::min<std::size_t>(m, 4));
    for (std::size_t i = 0; i != n - m; ++i) {
        for (std::size_t j = i + m; j != n; ++j) {
            const WeightedLine line = fit_weighted_line(fit, i, j);
            const double b = line.slope();
            if (!(b < 0.0)) continue;
            const double rg = std::sqrt(-3.0 * b);
            if (!(sminrg_limit > std::sqrt(fit[i].x) * rg)) continue;
            if (!(smaxrg_limit > std::sqrt(fit[j - 1].x) * rg)) continue;
            const double a = line.mean_y - b * line.mean_x;
            if (!ends_change_sign(fit, i, j, b, a, end_pairs)) continue;
            add_candidate_if_random(fit, i, j, b, a, candidates);
        }
    }
    return candidates;
}

bool has_finite_result(const GuinierEstimatorState& state) {
    for (const double value :
         {state.rg_estimate, state.rg_error, state.rg_spread, state.i0_estimate, state.i0_error, state.quality}) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace

int GuinierEstimator::estimate(std::int32_t min_interval, double sminrg_limit, double smaxrg_limit) {
    if (min_interval < 0 || static_cast<std::size_t>(min_interval) >= state_.points.size())
        return guinier_too_few_points;
    const int code = search(static_cast<std::size_t>(min_interval), sminrg_limit, smaxrg_limit);
    // The search runs from the maximum intensity towards larger s, as the points come; on points
    // in the order of descending s it finds nothing, and that order, not their number, is the cause.
    if (code != guinier_found && s_values_descend(state_.points)) return guinier_descending_s;
    return code;
}

int GuinierEstimator::search(std::size_t m, double sminrg_limit, double smaxrg_limit) {
    const std::vector<GuinierPoint>& points = state_.points;
    const std::size_t maximum = first_maximum(points, 0, points.size());
    if (curves_upwards(points, maximum)) state_.aggregated = true;

    const std::size_t range_end = search_range_end(points, maximum, m);
    // An empty range (possible only with m = 0 and an infinite maximum) has no last point.
    if (m > range_end - maximum || range_end == maximum) return guinier_too_few_points;
    state_.range_first = points[maximum].number;
    state_.range_last = points[range_end - 1].number;

    for (std::size_t p = maximum; p != range_end; ++p) state_.fit_points.push_back(fit_point(points[p]));

    std::vector<GuinierCandidate> candidates = find_candidates(state_.fit_points, m, sminrg_limit, smaxrg_limit);
    if (candidates.empty()) return guinier_no_interval;
    state_.candidate_count = candidates.size();
    rank_candidates(candidates);
    fit_chosen_interval(candidates, state_);
    // A result with a part that is not a finite number (an interval of two points has no error)
    // is no result.
    if (!has_finite_result(state_)) return guinier_no_interval;
    return guinier_found;
}

}  // namespace tolmar
