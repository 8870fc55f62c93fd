#include "runvard/curve_analysis.hpp"

#include <algorithm>

#include "numerics/guinier.hpp"

namespace runvard {

namespace {

constexpr int first_fit_points = 15;
constexpr int second_fit_points = 25;

// Guinier estimate from the `count` points beginning at index `first` (0-based), cut at n.
// Fewer points than a fit needs are a failure without a fit (and without its console message).
numerics::GuinierEstimate fit_from(std::span<const double> s, std::span<const double> intensity,
                                   std::span<const double> error, int n, int first, int count) {
    const int available = std::max(0, std::min(count, n - first));
    if (available < numerics::guinier_min_points) return numerics::guinier_failure;
    const auto from = static_cast<std::size_t>(first);
    const auto size = static_cast<std::size_t>(available);
    int nrg = available;
    return numerics::estrg(s.subspan(from, size), intensity.subspan(from, size), error.subspan(from, size), nrg,
                           numerics::guinier_globular);
}

}  // namespace

int trimmed_count(std::span<const double> intensity) {
    int n = static_cast<int>(intensity.size());
    for (;;) {
        double sum = 0.0;
        int cut = 0;
        for (int k = n; k >= 1; --k) {
            sum += intensity[static_cast<std::size_t>(k - 1)];
            if (sum < 0.0) {
                cut = k;
                break;
            }
        }
        if (cut == 0) return n;
        n = cut - 1;
        if (n <= 0) return 0;
    }
}

RgEstimate radius_of_gyration(std::span<const double> s, std::span<const double> intensity,
                              std::span<const double> error, int n, int skip, double given_rg) {
    if (given_rg > 0.0) return {given_rg, 8.0};
    const numerics::GuinierEstimate first = fit_from(s, intensity, error, n, skip, first_fit_points);
    if (first.quality != -1.0 && first.rg > 0.0) return {first.rg, 12.0};

    // Start the second fit at the point of the largest intensity (the last of equal ones).
    int largest = skip;
    for (int k = skip; k < n; ++k)
        if (intensity[static_cast<std::size_t>(k)] >= intensity[static_cast<std::size_t>(largest)]) largest = k;
    const numerics::GuinierEstimate second = fit_from(s, intensity, error, n, largest, second_fit_points);
    return {second.rg, 12.0};
}

int points_within(std::span<const double> s, int n, double rg, double limit) {
    int m = 0;
    while (m < n && s[static_cast<std::size_t>(m)] * rg <= limit) ++m;
    return m;
}

}  // namespace runvard
