/*
 * Finds the argument whose total is largest among sampled pairs and brackets it for a later
 * refinement. best_entry scans under a filter, and bracket_best calls it three times: over all
 * entries, over those below the best and over those above it.
 */
#include "vard5/bracket_search.hpp"

#include <cassert>
#include <cstddef>

namespace vard5 {

namespace {

// The first entry with the largest total among those that `take` accepts, passing over
// totals that are not numbers unless every candidate has one; -1 without a candidate.
template <typename Predicate>
std::ptrdiff_t best_entry(std::span<const double> arguments, std::span<const double> totals,
                          Predicate take) {
    std::ptrdiff_t best = -1;
    std::ptrdiff_t first_candidate = -1;
    for (std::size_t k = 0; k < totals.size(); ++k) {
        if (!take(arguments[k])) continue;
        const auto index = static_cast<std::ptrdiff_t>(k);
        if (first_candidate < 0) first_candidate = index;
        if (std::isnan(totals[k])) continue;
        if (best < 0 || totals[k] > totals[static_cast<std::size_t>(best)]) best = index;
    }
    // Totals that are all not numbers still yield the first accepted entry; -1 comes only when the
    // filter accepts nothing.
    return best >= 0 ? best : first_candidate;
}

}  // namespace

search_bracket bracket_best(std::span<const double> arguments, std::span<const double> totals) {
    assert(!arguments.empty() && arguments.size() == totals.size());
    // The filter accepts every entry and the input is non-empty, so k never comes from -1.
    const auto k = static_cast<std::size_t>(best_entry(arguments, totals, [](double) { return true; }));
    search_bracket bracket;
    bracket.best = arguments[k];
    bracket.best_total = totals[k];
    const std::ptrdiff_t below =
        best_entry(arguments, totals, [&](double x) { return x < bracket.best; });
    const std::ptrdiff_t above =
        best_entry(arguments, totals, [&](double x) { return x > bracket.best; });
    // The sides take the best-scoring neighbour, not the nearest one. For arguments {1, 0.2, 0.04}
    // with totals {0.5, 0.9, 0.7}, best is 0.2, lower is 0.04 and upper is 1. A side with no
    // entries spreads by 1%: a best of 5 gives 4.95 or 5.05.
    bracket.lower = below >= 0 ? arguments[static_cast<std::size_t>(below)] : 0.99 * bracket.best;
    bracket.upper = above >= 0 ? arguments[static_cast<std::size_t>(above)] : 1.01 * bracket.best;
    return bracket;
}

}  // namespace vard5
