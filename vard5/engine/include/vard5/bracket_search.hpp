#pragma once

#include <cmath>
#include <span>

// The search for the argument with the largest total estimate: a scan over a table of trial
// arguments gives the best entry and a bracket around it, and a golden-section refinement
// narrows the bracket. Totals that are not numbers never beat a number.

namespace vard5 {

struct search_bracket {
    double lower = 0.0;
    double best = 0.0;
    double best_total = 0.0;
    double upper = 0.0;
};

// The best entry of a scan (equal lengths, at least one entry): the first one with the
// largest total, or the first entry when every total is not a number. lower and upper are
// the first best-scoring arguments below and above the best one (a candidate whose total is
// not a number is taken only when every candidate is such), or 0.99 and 1.01 times the best
// argument when there is no candidate.
search_bracket bracket_best(std::span<const double> arguments, std::span<const double> totals);

// Golden-section refinement of a bracket lower < best < upper, best_total the total at best:
// a new trial wins only by a strictly larger total, so ties and totals that are not numbers
// keep the best. Stops, before the next trial, when the bracket is no wider than
// tolerance (|best| + |trial|), or after step_limit trials, and returns the bracket's midpoint.
// total_at(x) gives the total estimate of a trial at x.
template <typename TotalAt>
double golden_section(search_bracket bracket, double tolerance, int step_limit, TotalAt&& total_at) {
    // (3 - sqrt 5) / 2
    constexpr double golden_step = 0.3819660112501051;
    double a = bracket.lower, b = bracket.best, fb = bracket.best_total, c = bracket.upper;
    for (int step = 0; step < step_limit; ++step) {
        const bool upper_wider = c - b > b - a;
        const double x = upper_wider ? b + golden_step * (c - b) : b - golden_step * (b - a);
        if (!(std::abs(c - a) > tolerance * (std::abs(b) + std::abs(x)))) break;
        const double fx = total_at(x);
        if (fx > fb) {
            // x becomes the middle; b bounds the side that x came from.
            if (upper_wider) {
                a = b;
            } else {
                c = b;
            }
            b = x;
            fb = fx;
        } else if (upper_wider) {
            c = x;
        } else {
            a = x;
        }
    }
    return (a + c) / 2;
}

}  // namespace vard5
