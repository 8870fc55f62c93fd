/*
 * Orders the candidate Guinier intervals by a combined rank and fits the one in front.
 * rank_candidates gives each candidate its place in a length-then-residual order plus 0.6 times
 * its place in a residual order, both divided by the count, then sorts by that sum.
 * fit_chosen_interval needs that order: it fits the front candidate and weighs the other
 * candidates' Rg against the result.
 */
#include <cmath>

#include "tolmar/guinier_search.hpp"
#include "tolmar/introsort.hpp"

namespace tolmar {

// Longer intervals come first; among equal lengths, the smaller mean squared residual wins.
bool by_length_then_residual(const GuinierCandidate& a, const GuinierCandidate& b) {
    return a.count > b.count || (a.count == b.count && a.mean_sq_residual < b.mean_sq_residual);
}

bool by_residual(const GuinierCandidate& a, const GuinierCandidate& b) {
    return a.mean_sq_residual < b.mean_sq_residual;
}

bool by_score(const GuinierCandidate& a, const GuinierCandidate& b) { return a.score < b.score; }

void rank_candidates(std::vector<GuinierCandidate>& candidates) {
    // The count is taken before sorting; with no candidates the loops never run.
    const double total = static_cast<double>(candidates.size());
    introsort(candidates, by_length_then_residual);
    for (std::size_t k = 0; k < candidates.size(); ++k) candidates[k].score = static_cast<double>(k) / total;
    introsort(candidates, by_residual);
    // With three candidates, one first by length but last by residual scores 0 + 2·0.6/3 = 0.4,
    // while one second by length and first by residual scores 1/3 ≈ 0.33 and so leads.
    for (std::size_t k = 0; k < candidates.size(); ++k) candidates[k].score += static_cast<double>(k) * 0.6 / total;
    introsort(candidates, by_score);
}

namespace {

// Weighted mean deviation of the candidates' Rg from the estimate, each weighted by 1/score²; the
// candidate that leads both orderings (score 0) is the chosen one and stays out.
double rg_spread(const std::vector<GuinierCandidate>& ranked, double rg) {
    // A lone candidate has score 0 and would be skipped, which leaves 0/0, so it has no spread.
    if (ranked.size() == 1) return 0.0;
    double deviations = 0.0;
    double weights = 0.0;
    for (const GuinierCandidate& c : ranked) {
        if (c.score == 0.0) continue;
        // Each candidate's Rg comes from its own slope, the same way as the chosen fit's Rg.
        const double d = rg - std::sqrt(-3.0 * c.slope);
        deviations += d * d / (c.score * c.score);
        weights += 1.0 / (c.score * c.score);
    }
    return std::sqrt(deviations / weights);
}

}  // namespace

void fit_chosen_interval(const std::vector<GuinierCandidate>& ranked, GuinierEstimatorState& state) {
    const GuinierCandidate& chosen = ranked.front();
    // The fit covers points from begin up to but not including end, so end − 1 is the last point.
    const WeightedLine line = fit_weighted_line(state.fit_points, chosen.begin, chosen.end);
    // An interval of two points divides by zero below; its errors are reported as they come out.
    const double n = chosen.count;
    const double sx = std::sqrt(line.sxx / (n - 1.0));
    const double sy = std::sqrt(line.syy / (n - 1.0));
    const double b = line.sxy / line.sxx;
    const double a = line.mean_y - line.mean_x * b;
    const double r = line.sxy / ((n - 1.0) * sx * sy);
    // The standard error of the slope is derived from the correlation r: sqrt((1 − r²)/(n −
    // 2))·sy/sx.
    const double sigma_b = std::sqrt((1.0 - r * r) / (n - 2.0)) * (sy / sx);
    const double sigma_a = std::fabs(line.mean_x * sigma_b);

    // Rg = sqrt(−3b) needs a falling slope. 0.866… is √3/2, and √3/(2√−b) is the size of dRg/db,
    // which carries sigma_b into rg_error.
    state.rg_estimate = std::sqrt(-3.0 * b);
    state.rg_error = sigma_b * 0.8660254037844386 / std::sqrt(-b);
    // The intercept is ln I0, so I0 = e^a and its error is e^a·sigma_a.
    state.i0_estimate = std::exp(a);
    state.i0_error = std::exp(a) * sigma_a;
    state.first_point = state.fit_points[chosen.begin].number;
    state.last_point = state.fit_points[chosen.end - 1].number;

    // For example, rg_error/Rg = 0.02, a first point of 1 and nothing rejected give 1 − 0.04 − 0 −
    // 0 = 0.96. A later start or rejected points lower the quality, and the result is then clamped
    // at 0.
    const double quality = 1.0 - 2.0 * state.rg_error / state.rg_estimate -
                           0.5 * (state.first_point - 1.0) / state.last_point -
                           2.0 * static_cast<double>(state.rejected_points) / state.total_points;
    state.quality = quality < 0.0 ? 0.0 : quality;
    state.rg_spread = rg_spread(ranked, state.rg_estimate);
}

}  // namespace tolmar
