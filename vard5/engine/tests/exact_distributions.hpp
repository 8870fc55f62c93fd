#pragma once

#include <cmath>
#include <functional>
#include <vector>

// Exact distributions and their intensities for the tests of the system types: closed forms
// where they exist, otherwise composite Simpson quadrature of the analytic kernels, fine
// enough to serve as the reference.

namespace vard5::testing_support {

inline constexpr double true_pi = 3.14159265358979323846;

// 3 (sin x - x cos x) / x^3, by its series near 0.
inline double sphere_amplitude(double x) {
    if (std::abs(x) < 1e-3) return 1.0 - x * x / 10.0;
    return 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
}

inline double sinc(double x) { return std::abs(x) < 1e-8 ? 1.0 : std::sin(x) / x; }

// Si(x) by its power series, summed in long double; good to about 1e-12 for |x| <= 20.
inline double sine_integral(double x) {
    long double term = x;
    long double sum = x;
    const long double x2 = static_cast<long double>(x) * x;
    for (int n = 1; n < 80; ++n) {
        term *= -x2 / ((2.0L * n) * (2.0L * n + 1.0L));
        sum += term / (2.0L * n + 1.0L);
    }
    return static_cast<double>(sum);
}

// Composite Simpson integral of f over [a, b] with an even number of intervals.
inline double simpson(const std::function<double(double)>& f, double a, double b, int intervals) {
    const double h = (b - a) / intervals;
    double sum = f(a) + f(b);
    for (int i = 1; i < intervals; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * f(a + i * h);
    return sum * h / 3.0;
}

// Polynomials c0 + c1 x + ..., in long double so that their exact integrals keep every
// digit a double holds.
using polynomial = std::vector<long double>;

inline polynomial times(const polynomial& p, const polynomial& q) {
    polynomial product(p.size() + q.size() - 1, 0.0L);
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (std::size_t j = 0; j < q.size(); ++j) product[i + j] += p[i] * q[j];
    }
    return product;
}

inline double evaluate(const polynomial& p, double x) {
    long double value = 0.0L;
    for (std::size_t i = p.size(); i-- > 0;) value = value * x + p[i];
    return static_cast<double>(value);
}

// (x - a)^2 (b - x)^2: a bump on [a, b] that meets 0 with zero slope at both ends.
inline polynomial bump(double a, double b) {
    const polynomial left{-static_cast<long double>(a), 1.0L};
    const polynomial right{static_cast<long double>(b), -1.0L};
    return times(times(left, left), times(right, right));
}

// The moment of the integral of x^k p(x) over [a, b], exactly.
inline double moment(const polynomial& p, int k, double a, double b) {
    long double sum = 0.0L;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int n = static_cast<int>(i) + k + 1;
        sum += p[i] * (std::pow(static_cast<long double>(b), n) - std::pow(static_cast<long double>(a), n)) / n;
    }
    return static_cast<double>(sum);
}

}  // namespace vard5::testing_support
