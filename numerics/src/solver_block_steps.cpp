// The data transform and the back-transformation for a block of vectors solved side by side:
// every vector's sums run term by term in the order of the single-vector steps, the vectors of
// the block in the lanes of the arithmetic.

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "numerics/design_matrix.hpp"
#include "numerics/solver_steps.hpp"
#include "util/build_variant.hpp"

namespace numerics {

namespace {

std::size_t count_of(int n) { return static_cast<std::size_t>(n); }

void require(bool condition, const char* what) {
    if (!condition) throw std::invalid_argument(what);
}

using Pair = double __attribute__((vector_size(16)));
using PairBits = long long __attribute__((vector_size(16)));

Pair load_pair(const double* values) {
    Pair pair;
    std::memcpy(&pair, values, sizeof pair);
    return pair;
}

void store_pair(double* values, Pair pair) { std::memcpy(values, &pair, sizeof pair); }

// The guard of the reflection products in the classic builds: a sum stops at the first term
// that takes it beyond 1e30 at single precision (pticr6).
constexpr double sum_guard = static_cast<double>(1.0e30f);

// tau(c) = sum over k of w(k) x(k, c) for the `vectors` interleaved vectors x (element k of
// vector c at x[k * vectors + c]), each summed in ascending k. With the guard, a lane whose
// running sum passed the limit is summed again by pticr6, which stops where the single step
// stops. passed and column are scratch of `vectors` and `length` values.
void reflection_products(const double* w, const double* x, std::size_t length, std::size_t vectors, bool guards,
                         double* tau, double* passed, double* column) {
    const Pair limit = {sum_guard, sum_guard};
    for (std::size_t c = 0; c < vectors; ++c) {
        tau[c] = 0.0;
        passed[c] = 0.0;
    }
    for (std::size_t k = 0; k < length; ++k) {
        const double wk = w[k];
        const Pair wks = {wk, wk};
        const double* row = x + k * vectors;
        std::size_t c = 0;
        for (; c + 2 <= vectors; c += 2) {
            const Pair sum = load_pair(tau + c) + wks * load_pair(row + c);
            store_pair(tau + c, sum);
            if (guards) {
                const PairBits over = sum > limit;
                store_pair(passed + c, load_pair(passed + c) + reinterpret_cast<Pair>(over & PairBits{1, 1}));
            }
        }
        for (; c < vectors; ++c) {
            tau[c] += wk * row[c];
            if (guards && tau[c] > sum_guard) passed[c] = 1.0;
        }
    }
    if (!guards) return;
    for (std::size_t c = 0; c < vectors; ++c) {
        if (passed[c] == 0.0) continue;
        for (std::size_t k = 0; k < length; ++k) column[k] = x[k * vectors + c];
        tau[c] = pticr6(std::span<const double>(w, length), std::span<const double>(column, length));
    }
}

// x(k, c) -= 2 tau(c) w(k) for every vector of the block.
void subtract_reflections(const double* w, double* x, std::size_t length, std::size_t vectors, const double* tau) {
    for (std::size_t k = 0; k < length; ++k) {
        const double wk = w[k];
        double* row = x + k * vectors;
        for (std::size_t c = 0; c < vectors; ++c) row[c] -= 2 * tau[c] * wk;
    }
}

}  // namespace

void ptimrq_block(std::span<const double> u, std::span<const double> a, std::span<double> y, int n, int m,
                  int count, std::span<double> scratch) {
    require(n >= 1 && m >= n && count >= 1, "ptimrq_block: n > m, or no vector");
    const std::size_t rows = count_of(m);
    const std::size_t vectors = count_of(count);
    require(a.size() >= count_of(n) * rows && u.size() >= rows * vectors && y.size() >= rows * vectors &&
                scratch.size() >= 2 * vectors + rows,
            "ptimrq_block: arrays shorter than the problem");
    if (y.data() != u.data()) std::memcpy(y.data(), u.data(), rows * vectors * sizeof(double));
    const bool guards = util::build_variant().solver_overflow_guards;
    double* tau = scratch.data();
    double* passed = tau + vectors;
    double* column = passed + vectors;
    for (std::size_t i = 0; i < count_of(n); ++i) {
        const double* w = a.data() + i + i * rows;
        double* tail = y.data() + i * vectors;
        reflection_products(w, tail, rows - i, vectors, guards, tau, passed, column);
        subtract_reflections(w, tail, rows - i, vectors, tau);
    }
}

void ptimrk_block(std::span<double> x, std::span<const double> g, std::span<const double> h,
                  std::span<const double> a, int n, int m, std::span<double> p, int count,
                  std::span<double> scratch) {
    require(n >= 1 && m >= n && count >= 1, "ptimrk_block: n > m, or no vector");
    const std::size_t size = count_of(n);
    const std::size_t rows = count_of(m);
    const std::size_t vectors = count_of(count);
    require(a.size() >= size * rows && x.size() >= size * vectors && g.size() >= size && h.size() >= size &&
                p.size() >= size * vectors && scratch.size() >= 2 * vectors + size,
            "ptimrk_block: arrays shorter than the problem");
    const bool guards = util::build_variant().solver_overflow_guards;
    double* tau = scratch.data();
    double* passed = tau + vectors;
    double* v = passed + vectors;
    std::vector<double> column(size);
    // x <- P x: the right reflections of rows n-3 .. 0, the last one stored first.
    for (std::size_t k = size >= 2 ? size - 2 : 0; k-- > 0;) {
        const std::size_t length = size - k - 1;
        for (std::size_t j = 0; j < length; ++j) v[j] = a[k + (k + 1 + j) * rows];
        double* tail = x.data() + (k + 1) * vectors;
        reflection_products(v, tail, length, vectors, guards, tau, passed, column.data());
        subtract_reflections(v, tail, length, vectors, tau);
    }
    // p = S^-1 x by back substitution; p(k) reads x(k) before writing it, so p may be x.
    const std::size_t last = size - 1;
    for (std::size_t c = 0; c < vectors; ++c) p[last * vectors + c] = x[last * vectors + c] / g[last];
    for (std::size_t k = last; k-- > 0;) {
        for (std::size_t c = 0; c < vectors; ++c) {
            p[k * vectors + c] = (x[k * vectors + c] - h[k] * p[(k + 1) * vectors + c]) / g[k];
        }
    }
}

}  // namespace numerics
