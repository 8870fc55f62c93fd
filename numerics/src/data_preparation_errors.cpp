#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "numerics/data_preparation.hpp"

namespace numerics {

namespace {

// Added to every estimate so that none is zero, even where the intensity is.
constexpr double error_floor = 1e-20;

void fill_relative_errors(std::span<const double> intensity, std::span<double> err, double percent) {
    for (std::size_t i = 0; i < err.size(); ++i) {
        if (err[i] <= 0.0) err[i] = std::abs(intensity[i] * percent * 0.01) + error_floor;
    }
}

// Errors from the scatter of the curve: the logarithm of the curve is smoothed twice,
// and the absolute deviations of the curve from the smoothed one are smoothed in turn.
void fill_scatter_errors(std::span<const double> s, std::span<const double> intensity, std::span<double> err) {
    std::vector<double> w1(s.size()), w2(s.size()), w3(s.size()), w4(s.size());

    const SmoothingWindows windows = esterr_windows(static_cast<int>(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        w1[i] = std::log(std::abs(intensity[i]) + error_floor);
        w2[i] = 1.0;
    }
    smoerr(windows.first, s, w1, w2, w3, w4);
    smoerr(windows.later, s, w3, w4, w1, w2);

    // The smoothed logarithm is taken back with the constant 2.71828, as the estimate has
    // always been computed, rather than with the exponential function.
    for (std::size_t i = 0; i < s.size(); ++i) {
        w2[i] = std::abs(std::pow(2.71828, w1[i]) - intensity[i]);
        w1[i] = 1.0;
    }
    smoerr(windows.later, s, w2, w1, w3, w4);

    for (std::size_t i = 0; i < err.size(); ++i) {
        if (err[i] <= 0.0) err[i] = std::abs(w3[i]) + error_floor;
    }
}

}  // namespace

SmoothingWindows esterr_windows(int n) {
    const int root = static_cast<int>(std::sqrt(static_cast<double>(n)));
    const int first = std::min(std::max(2, root), std::min(n / 2 - 1, 51));
    return {first, std::max(2, first / 2)};
}

void esterr(std::span<const double> s, std::span<const double> intensity, std::span<double> err, double deviat) {
    if (intensity.size() != s.size() || err.size() != s.size()) {
        throw std::invalid_argument("esterr: the arrays differ in length");
    }
    if (deviat > 0.0) {
        fill_relative_errors(intensity, err, deviat);
    } else if (s.size() < static_cast<std::size_t>(estimate_min_points)) {
        // Too few points for the smoothing windows and a cubic in each.
        fill_relative_errors(intensity, err, short_curve_relative_error_percent);
    } else {
        fill_scatter_errors(s, intensity, err);
    }
}

}  // namespace numerics
