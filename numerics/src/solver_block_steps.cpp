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

// x(k, c) -= 2 tau(c) w(k) for `pairs` pairs of lanes from the first.
template <std::size_t pairs>
void subtract_lane_reflections(const double* w, double* x, std::size_t length, std::size_t vectors,
                               const double* tau) {
    std::array<Pair, pairs> twice_tau{};
    for (std::size_t q = 0; q < pairs; ++q) twice_tau[q] = Pair{2 * tau[2 * q], 2 * tau[2 * q + 1]};
    for (std::size_t k = 0; k < length; ++k) {
        const Pair wks = {w[k], w[k]};
        double* row = x + k * vectors;
        for (std::size_t q = 0; q < pairs; ++q) store_pair(row + 2 * q, load_pair(row + 2 * q) - twice_tau[q] * wks);
    }
}

// x(k, c) -= 2 tau(c) w(k) for every vector of the block.
void subtract_reflections(const double* w, double* x, std::size_t length, std::size_t vectors, const double* tau) {
    std::size_t c = 0;
    for (; c + 8 <= vectors; c += 8) subtract_lane_reflections<4>(w, x + c, length, vectors, tau + c);
    for (; c + 2 <= vectors; c += 2) subtract_lane_reflections<1>(w, x + c, length, vectors, tau + c);
    for (; c < vectors; ++c) {
        for (std::size_t k = 0; k < length; ++k) x[k * vectors + c] -= 2 * tau[c] * w[k];
    }
}

// A reflection I - 2 w w^T of rows first .. first + length - 1.
struct Reflection {
    const double* w;
    std::size_t first;
    std::size_t length;
};

// The scratch of a reflection applied to a block of at most tile_width lanes.
constexpr std::size_t tile_width = 8;
struct LaneScratch {
    std::array<double, tile_width> tau{};
    std::array<double, tile_width> passed{};
    std::vector<double> column;
};

// Applies one reflection to `width` lanes (at most tile_width) of interleaved vectors in x.
void reflect_lanes(const Reflection& reflection, double* x, std::size_t width, bool guards, LaneScratch& scratch) {
    double* tail = x + reflection.first * width;
    reflection_products(reflection.w, tail, reflection.length, width, guards, scratch.tau.data(),
                        scratch.passed.data(), scratch.column.data());
    subtract_reflections(reflection.w, tail, reflection.length, width, scratch.tau.data());
}

// Applies the reflections that next_reflection gives, in order, to the `vectors` interleaved
// vectors of `rows` elements in x. A block wider than a cache line (8 vectors) goes a line at a
// time through all the reflections, copied into a dense tile that stays in the nearest cache.
template <class NextReflection>
void apply_reflections(std::size_t reflections, NextReflection next_reflection, double* x, std::size_t rows,
                       std::size_t vectors) {
    const bool guards = util::build_variant().solver_overflow_guards;
    LaneScratch scratch;
    scratch.column.resize(rows);
    if (vectors <= tile_width) {
        for (std::size_t r = 0; r < reflections; ++r) reflect_lanes(next_reflection(r), x, vectors, guards, scratch);
        return;
    }
    std::vector<double> tile(rows * tile_width);
    for (std::size_t first_lane = 0; first_lane < vectors; first_lane += tile_width) {
        const std::size_t width = std::min(tile_width, vectors - first_lane);
        for (std::size_t k = 0; k < rows; ++k) {
            std::memcpy(tile.data() + k * width, x + k * vectors + first_lane, width * sizeof(double));
        }
        for (std::size_t r = 0; r < reflections; ++r) {
            reflect_lanes(next_reflection(r), tile.data(), width, guards, scratch);
        }
        for (std::size_t k = 0; k < rows; ++k) {
            std::memcpy(x + k * vectors + first_lane, tile.data() + k * width, width * sizeof(double));
        }
    }
}

}  // namespace

void ptimrq_block(std::span<const double> u, std::span<const double> a, std::span<double> y, int n, int m,
                  int count) {
    require(n >= 1 && m >= n && count >= 1, "ptimrq_block: n > m, or no vector");
    const std::size_t rows = count_of(m);
    const std::size_t vectors = count_of(count);
    require(a.size() >= count_of(n) * rows && u.size() >= rows * vectors && y.size() >= rows * vectors,
            "ptimrq_block: arrays shorter than the problem");
    if (y.data() != u.data()) std::memcpy(y.data(), u.data(), rows * vectors * sizeof(double));
    apply_reflections(
        count_of(n), [&](std::size_t i) { return Reflection{a.data() + i + i * rows, i, rows - i}; }, y.data(), rows,
        vectors);
}

std::size_t right_reflections_length(int n) {
    require(n >= 1, "right_reflections_length: no knot");
    const std::size_t size = count_of(n);
    // n-1 + n-2 + ... + 2 values.
    return size >= 2 ? size * (size - 1) / 2 - 1 : 0;
}

void right_reflections(std::span<const double> a, int n, int m, std::span<double> packed) {
    require(n >= 1 && m >= n, "right_reflections: n > m");
    const std::size_t size = count_of(n);
    const std::size_t rows = count_of(m);
    require(a.size() >= size * rows && packed.size() >= right_reflections_length(n),
            "right_reflections: arrays shorter than the problem");
    std::size_t next = 0;
    for (std::size_t k = 0; k + 2 < size; ++k) {
        for (std::size_t j = k + 1; j < size; ++j) packed[next++] = a[k + j * rows];
    }
}

void ptimrk_block(std::span<double> x, std::span<const double> g, std::span<const double> h,
                  std::span<const double> right, int n, std::span<double> p, int count) {
    require(n >= 1 && count >= 1, "ptimrk_block: no knot, or no vector");
    const std::size_t size = count_of(n);
    const std::size_t vectors = count_of(count);
    require(right.size() >= right_reflections_length(n) && x.size() >= size * vectors && g.size() >= size &&
                h.size() >= size && p.size() >= size * vectors,
            "ptimrk_block: arrays shorter than the problem");
    // x <- P x: the right reflections of rows n-3 .. 0, the last one stored first. Row k's
    // vector starts after the n-i-1 values of every row i < k.
    const std::size_t reflections = size >= 2 ? size - 2 : 0;
    apply_reflections(
        reflections,
        [&](std::size_t r) {
            const std::size_t k = reflections - 1 - r;
            const std::size_t start = k * (size - 1) - k * (k - 1) / 2;
            return Reflection{right.data() + start, k + 1, size - k - 1};
        },
        x.data(), size, vectors);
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
