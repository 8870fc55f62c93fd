// The data transform and the back-transformation for a block of vectors solved side by side:
// every vector's sums run term by term in the order of the single-vector steps, the vectors of
// the block in the lanes of the arithmetic.

#include <algorithm>
#include <array>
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

// tau(c) = sum over k of w(k) x(k, c) for `pairs` pairs of lanes from the first, their sums
// and the guard's outcomes kept in registers while k runs (lanes up to 8, a cache line, at a
// time); passed(c) is set where a running sum went beyond the limit.
template <std::size_t pairs>
void lane_products(const double* w, const double* x, std::size_t length, std::size_t vectors, bool guards,
                   double* tau, double* passed) {
    const Pair limit = {sum_guard, sum_guard};
    std::array<Pair, pairs> sums{};
    std::array<PairBits, pairs> over{};
    for (std::size_t k = 0; k < length; ++k) {
        const Pair wks = {w[k], w[k]};
        const double* row = x + k * vectors;
        for (std::size_t q = 0; q < pairs; ++q) {
            sums[q] = sums[q] + wks * load_pair(row + 2 * q);
            if (guards) over[q] |= sums[q] > limit;
        }
    }
    for (std::size_t q = 0; q < pairs; ++q) {
        store_pair(tau + 2 * q, sums[q]);
        passed[2 * q] = over[q][0] != 0 ? 1.0 : 0.0;
        passed[2 * q + 1] = over[q][1] != 0 ? 1.0 : 0.0;
    }
}

// tau(c) = sum over k of w(k) x(k, c) for the `vectors` interleaved vectors x (element k of
// vector c at x[k * vectors + c]), each summed in ascending k. With the guard, a lane whose
// running sum passed the limit is summed again by pticr6, which stops where the single step
// stops. passed and column are scratch of `vectors` and `length` values.
void reflection_products(const double* w, const double* x, std::size_t length, std::size_t vectors, bool guards,
                         double* tau, double* passed, double* column) {
    std::size_t c = 0;
    for (; c + 8 <= vectors; c += 8) lane_products<4>(w, x + c, length, vectors, guards, tau + c, passed + c);
    for (; c + 2 <= vectors; c += 2) lane_products<1>(w, x + c, length, vectors, guards, tau + c, passed + c);
    for (; c < vectors; ++c) {
        double sum = 0.0;
        bool over = false;
        for (std::size_t k = 0; k < length; ++k) {
            sum += w[k] * x[k * vectors + c];
            over = over || sum > sum_guard;
        }
        tau[c] = sum;
        passed[c] = over ? 1.0 : 0.0;
    }
    if (!guards) return;
    for (c = 0; c < vectors; ++c) {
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

// A reflection I - 2 w w^T of rows first .. first + length - 1.
struct Reflection {
    const double* w;
    std::size_t first;
    std::size_t length;
};

// Applies the reflections in order to the `vectors` interleaved vectors of `rows` elements in x.
// The lanes go a cache line (8 vectors) at a time through all the reflections, copied into a
// dense tile that stays in the nearest cache.
void apply_reflections(const std::vector<Reflection>& reflections, double* x, std::size_t rows,
                       std::size_t vectors) {
    constexpr std::size_t tile_width = 8;
    const bool guards = util::build_variant().solver_overflow_guards;
    std::vector<double> tile(rows * tile_width), tau(tile_width), passed(tile_width), column(rows);
    for (std::size_t first_lane = 0; first_lane < vectors; first_lane += tile_width) {
        const std::size_t width = std::min(tile_width, vectors - first_lane);
        for (std::size_t k = 0; k < rows; ++k) {
            std::memcpy(tile.data() + k * width, x + k * vectors + first_lane, width * sizeof(double));
        }
        for (const Reflection& reflection : reflections) {
            double* tail = tile.data() + reflection.first * width;
            reflection_products(reflection.w, tail, reflection.length, width, guards, tau.data(), passed.data(),
                                column.data());
            subtract_reflections(reflection.w, tail, reflection.length, width, tau.data());
        }
        for (std::size_t k = 0; k < rows; ++k) {
            std::memcpy(x + k * vectors + first_lane, tile.data() + k * width, width * sizeof(double));
        }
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
    std::vector<Reflection> reflections;
    for (std::size_t i = 0; i < count_of(n); ++i) reflections.push_back({a.data() + i + i * rows, i, rows - i});
    apply_reflections(reflections, y.data(), rows, vectors);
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
    // x <- P x: the right reflections of rows n-3 .. 0, the last one stored first, each vector
    // formed contiguously from its row.
    std::vector<double> vectors_of_rows(size * size);
    std::vector<Reflection> reflections;
    for (std::size_t k = size >= 2 ? size - 2 : 0; k-- > 0;) {
        const std::size_t length = size - k - 1;
        double* v = vectors_of_rows.data() + k * size;
        for (std::size_t j = 0; j < length; ++j) v[j] = a[k + (k + 1 + j) * rows];
        reflections.push_back({v, k + 1, length});
    }
    apply_reflections(reflections, x.data(), size, vectors);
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
