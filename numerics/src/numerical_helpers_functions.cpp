#include <cmath>

#include "numerics/numerical_helpers.hpp"
#include "util/machine_constants.hpp"

namespace numerics {

double sinxx(double x) {
    if (x > 0.01) return std::sin(x) / x;
    const double x2 = x * x;
    return (0.008333333333333333 * x2 - 0.16666666666666666) * x2 + 1.0;
}

double sphamp(double x) {
    if (x < 0.1) {
        const double x2 = x * x;
        return (0.0035714285714 * x2 - 0.1) * x2 + 1.0;
    }
    return 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
}

namespace {

// Si(y) for y >= 1 from the auxiliary functions f and g in the short rational forms of
// Abramowitz and Stegun 5.2.38 and 5.2.39. Si is then good to about 2e-4 (at worst near
// y = 6.7); the kernels are built on this approximation, so it is kept.
double sine_integral_asymptotic(double y) {
    constexpr double half_pi = 1.5707963267948966;
    const double y2 = y * y;
    const double y4 = y2 * y2;
    const double f = (y4 + 7.241163 * y2 + 2.463936) / (y4 + 9.06858 * y2 + 7.157433);
    const double g = (y4 + 7.547478 * y2 + 1.564072) / (y4 + 12.723684 * y2 + 15.723606);
    return half_pi - f * std::cos(y) / y - g * std::sin(y) / y2;
}

// Si(y) for 0 <= y < 1 by its power series, summed until a term falls below a tenth of
// the machine precision.
double sine_integral_series(double y, double tolerance) {
    if (y <= tolerance) return y;
    const double half_y2 = y * y / 2.0;
    double term = y;
    double sum = y;
    for (int k = 1;; ++k) {
        term = -term * half_y2 / k / (2 * k + 1);
        sum += term / (2 * k + 1);
        if (std::abs(term) <= tolerance) return sum;
    }
}

}  // namespace

double siint(double x) {
    static const double tolerance = 0.1 * util::x02rmdc(2);
    const double y = std::abs(x);
    const double si = y >= 1.0 ? sine_integral_asymptotic(y) : sine_integral_series(y, tolerance);
    return x < 0.0 ? -si : si;
}

}  // namespace numerics
