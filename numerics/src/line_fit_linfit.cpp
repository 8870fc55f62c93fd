/*
 * Fits a straight line from raw sums through the closed-form normal equations, with x and y taken
 * at single precision, and returns intercept, its error, slope, its error and the correlation
 * coefficient. mode 1 weights points by 1/sig^2; mode 0 weights them equally and estimates the
 * point variance from the residuals; any other mode uses unit weights and unit variance.
 */
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "numerics/line_fit.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"

namespace numerics {

LinfitResult linfit(std::span<const double> x, std::span<const double> y,
                    std::span<const double> sig, int& np, int mode) {
    // np is a reference: above linfit_max_points it is lowered in place for the caller, with a
    // warning on the console.
    if (np > linfit_max_points) {
        np = linfit_max_points;
        util::write_list(util::console_output,
                         {std::string_view(" -- W - Linfit: number of point was reduced")});
    }
    const auto n = static_cast<std::size_t>(np);
    if (np < 0 || x.size() < n || y.size() < n || (mode == 1 && sig.size() < n)) {
        throw std::invalid_argument("linfit: fewer values than points");
    }
    // Below 0.001 in single precision a standard deviation counts as unknown.
    constexpr double smallest_sig = 0.001f;

    double sw = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = static_cast<float>(x[i]);
        const double yi = static_cast<float>(y[i]);
        double w = 1.0;
        // A sig below 0.001 gives weight 0, so that point drops out of every sum.
        if (mode == 1) w = sig[i] >= smallest_sig ? 1 / (sig[i] * sig[i]) : 0.0;
        sw += w;
        sx += w * xi;
        sy += w * yi;
        sxx += w * xi * xi;
        sxy += w * xi * yi;
        syy += w * yi * yi;
    }
    const double delta = sw * sxx - sx * sx;
    const double a = (sxx * sy - sx * sxy) / delta;
    const double b = (sw * sxy - sx * sy) / delta;
    // The residual sum of squares, expanded in the sums, estimates the variance of the
    // points when no standard deviations were given.
    double variance = 1.0;
    if (mode == 0) {
        // Example: a perfect line leaves the residual sum, and so the variance and both errors, at
        // 0.
        variance = (a * a * sw + syy + b * b * sxx - 2 * (a * sy + b * sxy - a * b * sx)) / (np - 2);
    }
    return {a, std::sqrt(sxx * variance / delta), b, std::sqrt(sw * variance / delta),
            (sw * sxy - sx * sy) / std::sqrt((sw * syy - sy * sy) * delta)};
}

}  // namespace numerics
