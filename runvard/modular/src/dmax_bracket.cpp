#include "runvard/modular/dmax_bracket.hpp"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <optional>

namespace runvard::modular {

namespace {

// Golden-section ratio (3 - sqrt 5) / 2.
constexpr double golden = 0.3819660112501051;

// The index of the first largest total among those whose Dmax lies on the wanted side of b;
// a total that is not a number never counts.
std::optional<std::size_t> best_on_side(std::span<const double> dmax, std::span<const double> totals, double b,
                                        bool below) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < dmax.size(); ++i) {
        const bool on_side = below ? dmax[i] < b : dmax[i] > b;
        if (!on_side || std::isnan(totals[i])) continue;
        if (!best || totals[i] > totals[*best]) best = i;
    }
    return best;
}

}  // namespace

double scan_dmax_at(int i, double rg) { return (i * rg) * 0.125 + rg; }

dmax_bracket bracket_from_scan(std::span<const double> dmax, std::span<const double> totals) {
    assert(!dmax.empty() && dmax.size() == totals.size());
    std::size_t k = 0;
    bool found = false;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        if (std::isnan(totals[i])) continue;
        if (!found || totals[i] > totals[k]) k = i;
        found = true;
    }
    dmax_bracket bracket;
    bracket.b = dmax[k];
    bracket.fb = totals[k];
    const std::optional<std::size_t> below = best_on_side(dmax, totals, bracket.b, true);
    const std::optional<std::size_t> above = best_on_side(dmax, totals, bracket.b, false);
    bracket.a = below ? dmax[*below] : 0.99 * bracket.b;
    bracket.c = above ? dmax[*above] : 1.01 * bracket.b;
    return bracket;
}

double refine_bracket(dmax_bracket bracket, const std::function<double(double)>& total_at) {
    auto& [a, b, fb, c] = bracket;
    for (int step = 0; step < refinement_step_limit; ++step) {
        const bool upper_is_wider = c - b > b - a;
        const double x = upper_is_wider ? b + golden * (c - b) : b - golden * (b - a);
        if (std::abs(c - a) <= 0.01 * (std::abs(b) + std::abs(x))) break;
        const double fx = total_at(x);
        if (fx > fb) {
            // x is the new middle; the old middle bounds the side x came from.
            (upper_is_wider ? a : c) = b;
            b = x;
            fb = fx;
        } else {
            // b stays (ties and totals that are not numbers included); x bounds its side.
            (upper_is_wider ? c : a) = x;
        }
    }
    return round_to_hundredths((a + c) * 0.5);
}

double round_to_hundredths(double value) { return std::round(100.0 * value) / 100.0; }

}  // namespace runvard::modular
