/*
 * Picks an ALPHA interval from the scan's scored trials and refines it. find_bracket sorts the
 * trials by total, takes the top one as the centre and the runner-up as one bound, then seeks the
 * other bound on the opposite side. golden_section then searches lg(ALPHA) inside that bracket.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "alpha_search.hpp"

// Bracketing the best-scored ALPHA of the scan and refining it by golden section.

namespace vard {

Bracket find_bracket(std::span<const ScanEntry> scan) {
    std::vector<ScanEntry> sorted(scan.begin(), scan.end());
    // A stable sort keeps the scan order among equal totals, so of tied trials the one tried later
    // sits higher and counts as the better.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ScanEntry& a, const ScanEntry& b) { return a.total < b.total; });
    Bracket bracket;
    const std::size_t n = sorted.size();
    if (n == 0) return bracket;
    bracket.best = sorted[n - 1].alpha;
    if (n == 1) return bracket;
    const double best = bracket.best;
    const double second = sorted[n - 2].alpha;
    // open_bound names the side away from the second-best. For example, best 1e-3 and second 2e-4
    // set lower = 2e-4 and leave upper to be found.
    double& open_bound = second > best ? bracket.lower : bracket.upper;
    (second > best ? bracket.upper : bracket.lower) = second;
    // The best of the rest on the other side of best from the second-best closes the bracket.
    for (std::size_t j = n - 2; j-- > 0;) {
        // A negative product means sorted[j] lies on the other side of best from second. j runs
        // from the higher totals down, so the best such trial wins. With best 1e-3, second 2e-4
        // and a trial at 5e-3, (1e-3 - 5e-3)(8e-4) < 0 sets upper = 5e-3.
        if ((best - sorted[j].alpha) * (best - second) < 0.0) {
            open_bound = sorted[j].alpha;
            break;
        }
    }
    return bracket;
}

double golden_section(const Bracket& bracket, const std::function<double(double, GoldenStep)>& score) {
    constexpr double c = 0.38196602;
    constexpr double r = 0.61803399;
    const double a = std::log10(bracket.lower);
    const double b = std::log10(bracket.best);
    const double top = std::log10(bracket.upper);
    double x0 = a;
    double x3 = top;
    double x1 = b;
    double x2 = b;
    // The second inner point goes into the larger side, a fraction c of its width from b. For
    // bounds 1e-4, 1e-3 and 1e-1, a = -4, b = -3, top = -1, and x2 = -3 + 0.382 * 2 = -2.236.
    if (std::abs(top - b) > std::abs(b - a)) {
        x2 = b + c * (top - b);
    } else {
        x1 = b - c * (b - a);
    }
    // f is 1 - TOTAL, so the search minimises it.
    auto f = [&score](double x, GoldenStep step) { return 1.0 - score(std::pow(10.0, x), step); };
    double f1 = f(x1, GoldenStep::start);
    double f2 = f(x2, GoldenStep::start);
    for (int iteration = 0;
         iteration < max_golden_iterations && std::abs(x3 - x0) > 0.002 * (std::abs(x1) + std::abs(x2)); ++iteration) {
        if (f2 < f1) {
            x0 = x1;
            x1 = x2;
            x2 = r * x2 + c * x3;
            f1 = f2;
            f2 = f(x2, GoldenStep::upper_probe);
        } else {
            x3 = x2;
            x2 = x1;
            x1 = r * x1 + c * x0;
            f2 = f1;
            f1 = f(x1, GoldenStep::lower_probe);
        }
    }
    // On equal values x2, the upper point, is returned.
    return std::pow(10.0, f1 < f2 ? x1 : x2);
}

}  // namespace vard
