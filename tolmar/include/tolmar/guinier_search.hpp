#pragma once

// The steps of the Guinier interval search: the level crossing and the aggregation check on the
// loaded points, the tests of one interval of fit points, the candidates and their orderings, and
// the final fit. Positions are indices into the arrays they name.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tolmar/guinier.hpp"

namespace tolmar {

// One interval that passed every test.
struct GuinierCandidate {
    std::int32_t count = 0;         // points in the interval
    double mean_sq_residual = 0.0;  // mean of the squared unweighted residuals about the line
    double slope = 0.0;             // weighted slope of ln I against s²
    double intercept = 0.0;
    std::size_t begin = 0;  // first fit point
    std::size_t end = 0;    // one past the last fit point
    double score = 0.0;     // ranking score
};

// The first position after `begin` (up to `end`) whose y is no longer strictly on begin's side of
// `level`; `begin` itself when begin is end or begin's y equals the level (or is NaN).
std::size_t find_level_crossing(const std::vector<GuinierPoint>& points, std::size_t begin, std::size_t end,
                                double level);

// Whether the s values of the points descend: none above the one before it, the last below the
// first.
bool s_values_descend(const std::vector<GuinierPoint>& points);

// Determinant of a 3×3 matrix stored by rows.
double det3(const double (&m)[9]);

// Whether ln I against s curves upwards (a > 0 in ln I = a·s² + b·s + c) over the points from
// `begin` up to the first later one at or below a quarter of begin's intensity; points at s = 0
// are left out. A singular fit gives false.
bool curves_upwards(const std::vector<GuinierPoint>& points, std::size_t begin);

// Sums of the weighted straight-line fit of y on x over the fit points [begin, end), in order.
struct WeightedLine {
    double weight_sum = 0.0;
    double mean_x = 0.0;
    double mean_y = 0.0;
    double sxx = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    double slope() const { return sxy / sxx; }
};
WeightedLine fit_weighted_line(const std::vector<GuinierPoint>& fit, std::size_t begin, std::size_t end);

// Unweighted residual of a fit point about the line.
inline double residual(const GuinierPoint& p, double slope, double intercept) {
    return p.y - (slope * p.x + intercept);
}

// Whether the residuals change sign (a product of 0 or less) in one of the k−1 neighbouring pairs
// at the start of [begin, end) or in one of the k−1 pairs that end with the point just after it.
// False for k < 2. Needs begin + k <= end < fit.size().
bool ends_change_sign(const std::vector<GuinierPoint>& fit, std::size_t begin, std::size_t end, double slope,
                      double intercept, int k);

// Runs test: appends the interval to `list` when more than 23 % of its neighbouring residual pairs
// change sign.
void add_candidate_if_random(const std::vector<GuinierPoint>& fit, std::size_t begin, std::size_t end,
                             double slope, double intercept, std::vector<GuinierCandidate>& list);

// Orderings of candidates: whether a comes before b.
bool by_length_then_residual(const GuinierCandidate& a, const GuinierCandidate& b);
bool by_residual(const GuinierCandidate& a, const GuinierCandidate& b);
bool by_score(const GuinierCandidate& a, const GuinierCandidate& b);

// Scores the candidates by their ranks in the first two orderings and sorts them by score, so the
// chosen interval comes first.
void rank_candidates(std::vector<GuinierCandidate>& candidates);

// Fills Rg, I(0), their errors, the chosen interval and the quality from the final fit over the
// chosen candidate, then the spread of Rg over the ranked candidates.
void fit_chosen_interval(const std::vector<GuinierCandidate>& ranked, GuinierEstimatorState& state);

}  // namespace tolmar
