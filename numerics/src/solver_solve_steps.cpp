// The steps that a solver call runs per data vector (the data transform and the right side)
// and per ALPHA (the tridiagonal solve, the misfit and the back-transformation).

#include <cstddef>
#include <stdexcept>

#include "numerics/solver_steps.hpp"
#include "util/build_variant.hpp"

namespace numerics {

namespace {

std::size_t count(int n) { return static_cast<std::size_t>(n); }

void require(bool condition, const char* what) {
    if (!condition) throw std::invalid_argument(what);
}

// Inner product of the reflection steps: in the guarded builds it stops as soon as the
// running sum exceeds 1e30 (at single precision), as pticr6 does.
double reflection_product(std::span<const double> x, std::span<const double> y) {
    if (util::build_variant().solver_overflow_guards) return pticr6(x, y);
    double sum = 0.0;
    for (std::size_t k = 0; k < x.size(); ++k) sum += x[k] * y[k];
    return sum;
}

}  // namespace

void ptimrq(std::span<const double> u, std::span<const double> a, std::span<double> y, int n,
            int m) {
    require(n >= 1 && m >= n && a.size() >= count(n) * count(m) && u.size() >= count(m) &&
                y.size() >= count(m),
            "ptimrq: arrays shorter than the problem, or n > m");
    const std::size_t rows = count(m);
    if (y.data() != u.data()) {
        for (std::size_t k = 0; k < rows; ++k) y[k] = u[k];
    }
    for (std::size_t i = 0; i < count(n); ++i) {
        const std::span<const double> w = a.subspan(i + i * rows, rows - i);
        const std::span<double> tail = y.subspan(i, rows - i);
        const double tau = reflection_product(w, tail);
        for (std::size_t k = 0; k < tail.size(); ++k) tail[k] -= 2 * tau * w[k];
    }
}

void ptimrr(std::span<double> out, std::span<const double> x, std::span<const double> d,
            std::span<const double> e, int n) {
    require(n >= 1 && out.size() >= count(n) && x.size() >= count(n) && d.size() >= count(n) &&
                e.size() >= count(n - 1),
            "ptimrr: arrays shorter than n");
    out[0] = d[0] * x[0];
    for (int k = 1; k < n; ++k) out[k] = e[k - 1] * x[k - 1] + d[k] * x[k];
}

void ptimrn(std::span<const double> lower, std::span<const double> upper,
            std::span<const double> diagonal, std::span<const double> f, std::span<double> coef_p,
            std::span<double> coef_q, std::span<double> x, int n) {
    const std::size_t size = count(n);
    require(n >= 1 && lower.size() >= size && upper.size() >= size && diagonal.size() >= size &&
                f.size() >= size && coef_p.size() >= size && coef_q.size() >= size &&
                x.size() >= size,
            "ptimrn: arrays shorter than n");
    // x(k) = P(k+1) x(k+1) + Q(k+1), eliminated downwards and substituted back upwards.
    coef_p[0] = 0.0;
    coef_q[0] = 0.0;
    for (std::size_t k = 0; k + 1 < size; ++k) {
        const double pivot = -(diagonal[k] + lower[k] * coef_p[k]);
        coef_p[k + 1] = upper[k] / pivot;
        coef_q[k + 1] = (lower[k] * coef_q[k] - f[k]) / pivot;
    }
    const std::size_t last = size - 1;
    x[last] =
        (lower[last] * coef_q[last] - f[last]) / (-diagonal[last] - lower[last] * coef_p[last]);
    for (std::size_t k = last; k-- > 0;) x[k] = coef_p[k + 1] * x[k + 1] + coef_q[k + 1];
}

double ptimra(double mu2, std::span<const double> x, int n, double hs, std::span<const double> d,
              std::span<const double> e, std::span<const double> y) {
    require(n >= 1 && x.size() >= count(n) && d.size() >= count(n) && e.size() >= count(n - 1) &&
                y.size() >= count(n),
            "ptimra: arrays shorter than n");
    double sum = 0.0;
    for (int k = 0; k + 1 < n; ++k) {
        const double residual = d[k] * x[k] + e[k] * x[k + 1] - y[k];
        sum += residual * residual;
    }
    const double last = d[n - 1] * x[n - 1] - y[n - 1];
    sum += last * last;
    return hs * sum + mu2;
}

void ptimrk(std::span<double> x, std::span<const double> g, std::span<const double> h,
            std::span<const double> a, int n, int m, std::span<double> p,
            std::span<double> scratch) {
    const std::size_t size = count(n);
    const std::size_t rows = count(m);
    require(n >= 1 && m >= n && a.size() >= size * rows && x.size() >= size && g.size() >= size &&
                h.size() >= size && p.size() >= size && scratch.size() >= size,
            "ptimrk: arrays shorter than the problem, or n > m");
    // x <- P x: the right reflections of rows n-3 .. 0, the last one stored first.
    for (std::size_t k = size >= 2 ? size - 2 : 0; k-- > 0;) {
        const std::size_t length = size - k - 1;
        const std::span<double> v = scratch.first(length);
        for (std::size_t j = 0; j < length; ++j) v[j] = a[k + (k + 1 + j) * rows];
        const std::span<double> tail = x.subspan(k + 1, length);
        const double tau = reflection_product(v, tail);
        for (std::size_t j = 0; j < length; ++j) tail[j] -= 2 * tau * v[j];
    }
    // p = S^-1 x by back substitution; p(k) reads x(k) before writing it, so p may be x.
    p[size - 1] = x[size - 1] / g[size - 1];
    for (std::size_t k = size - 1; k-- > 0;) p[k] = (x[k] - h[k] * p[k + 1]) / g[k];
}

}  // namespace numerics
