#include <stdexcept>

#include "numerics/numerical_helpers.hpp"

namespace numerics {

double trap(std::span<const double> x, std::span<const double> y) {
    if (x.size() != y.size()) throw std::invalid_argument("trap: x and y differ in length");
    double sum = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        sum += (x[i] - x[i - 1]) * (y[i] + y[i - 1]) * 0.5;
    }
    return sum;
}

namespace {

// Composite Simpson weights 1, 4, 2, 4, ..., 4, 1 over y[first..last], last - first even.
double composite_simpson_sum(std::span<const double> y, std::size_t first, std::size_t last) {
    double sum = y[first] + y[last];
    for (std::size_t i = first + 1; i < last; ++i) {
        sum += ((i - first) % 2 == 1 ? 4.0 : 2.0) * y[i];
    }
    return sum;
}

// Symmetric weights for six points that integrate cubics exactly.
double six_point_sum(std::span<const double> y) {
    return y[0] + 3.875 * y[1] + 2.625 * y[2] + 2.625 * y[3] + 3.875 * y[4] + y[5];
}

}  // namespace

double simps(double h, std::span<const double> y) {
    const std::size_t n = y.size();
    if (n < 2) return 0.0;
    if (n == 2) return 0.5 * h * (y[0] + y[1]);
    double sum;
    if (n == 4) {
        sum = 1.125 * (y[0] + 3.0 * y[1] + 3.0 * y[2] + y[3]);
    } else if (n % 2 == 1) {
        sum = composite_simpson_sum(y, 0, n - 1);
    } else {
        // An even count of six or more: the six-point rule, then Simpson from point 6 on.
        sum = six_point_sum(y);
        if (n > 6) sum += composite_simpson_sum(y, 5, n - 1);
    }
    return sum * h / 3.0;
}

}  // namespace numerics
