/*
 * Fits a straight line y = a + b x by least squares, weighting each point by 1/sig^2 or equally,
 * and returns intercept, slope, their standard errors and chi-square. The slope comes from
 * abscissae centred on the weighted mean.
 */
#include <cmath>
#include <stdexcept>

#include "numerics/line_fit.hpp"

namespace numerics {

FitResult fit(std::span<const double> x, std::span<const double> y, std::span<const double> sig,
              bool weighted) {
    const std::size_t n = x.size();
    if (y.size() != n || (weighted && sig.size() != n)) {
        throw std::invalid_argument("fit: x, y and sig must have the same length");
    }
    auto weight = [&](std::size_t i) { return weighted ? 1 / (sig[i] * sig[i]) : 1.0; };

    double ss = 0.0, sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ss += weight(i);
        sx += weight(i) * x[i];
        sy += weight(i) * y[i];
    }
    // The slope from abscissae centred on their weighted mean, which keeps the sums free of
    // the cancellation of the textbook normal equations.
    const double mean_x = sx / ss;
    double st2 = 0.0, b = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = x[i] - mean_x;
        st2 += weight(i) * t * t;
        b += weight(i) * t * y[i];
    }
    // Example, unweighted x = 0, 1, 2 and y = 1, 3, 5: ss = 3, mean_x = 1, t = -1, 0, 1, st2 = 2,
    // b = 4 / 2 = 2, then a = (9 - 3 * 2) / 3 = 1 and chi2 = 0.
    b /= st2;
    const double a = (sy - sx * b) / ss;
    double siga = std::sqrt((1 + sx * sx / (ss * st2)) / ss);
    double sigb = std::sqrt(1 / st2);

    double chi2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double residual = y[i] - a - b * x[i];
        chi2 += weight(i) * residual * residual;
    }
    // With unit weights the errors are scaled by sqrt(chi2 / (n - 2)); with two points or fewer
    // they become 0.
    if (!weighted) {
        const double scatter = n > 2 ? std::sqrt(chi2 / static_cast<double>(n - 2)) : 0.0;
        siga *= scatter;
        sigb *= scatter;
    }
    return {a, b, siga, sigb, chi2};
}

}  // namespace numerics
