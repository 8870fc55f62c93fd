#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "solution.hpp"

// The choice of the regularisation parameter ALPHA. The data are merged (second run scaled),
// weighted and the problem factorised once at a high ALPHA; then, unless the ALPHA keyword
// gives the value, up to 31 values downwards by factors of 0.2 are scored by the total
// estimate of the perceptual criteria, the best one is bracketed and refined by a
// golden-section search on lg(ALPHA). Every scored ALPHA leaves a row in the output file's
// ALPHA table; with PLOALPH the search is drawn as it goes.

namespace vard {

// The whole search, from the scale coefficient of a second run to the chosen ALPHA in the
// context's state, with the weights, the weighted data, the factorised solver and the flags
// that the results need.
void search_alpha(SolveContext& context);

// The results menu's new search: golden section on the bracket [max(ALPHA 1e-4, 1e-35),
// min(ALPHA 1e4, 1e35)] around the current ALPHA, which it replaces.
void refine_alpha(SolveContext& context);

// The weights of the points [first, last] of one run: the square root of the point's share
// of the run's s range (half the distance between its neighbours, one-sided at the ends, over
// the mean spacing) divided by its standard deviation. A run of one point, or whose points
// all share one s, has no spacing to share: each point weighs 1 / err.
void run_weights(std::span<const double> s, std::span<const double> err, std::size_t first,
                 std::size_t last, std::span<double> w);

// One scored ALPHA of the scan.
struct ScanEntry {
    double alpha;
    double total;
};

// The bracket around the best-scored ALPHA of a scan (the counted trials, in the order
// tried): best has the highest total, the second-best lies on one side of it and the best of
// the rest on the other side gives the other bound. A bound that no trial gives is 0.
struct Bracket {
    double lower = 0.0;
    double best = 0.0;
    double upper = 0.0;

    bool complete() const { return lower != 0.0 && best != 0.0 && upper != 0.0; }
};
Bracket find_bracket(std::span<const ScanEntry> scan);

// Which evaluation of the golden-section loop a score belongs to.
enum class GoldenStep {
    start,        // the two evaluations that open the search
    upper_probe,  // the loop moved towards the upper bound
    lower_probe,  // the loop moved towards the lower bound
};

// Golden-section search for the largest score on lg(ALPHA) within the bracket; `score` gives
// the total estimate at an ALPHA. It stops when the interval is below 0.002 (|x1| + |x2|) or
// after max_golden_iterations steps (near ALPHA = 1 the tolerance itself goes to 0).
// Returns the better of the last two ALPHA values, the upper one on a tie.
inline constexpr int max_golden_iterations = 100;
double golden_section(const Bracket& bracket,
                      const std::function<double(double alpha, GoldenStep step)>& score);

}  // namespace vard
