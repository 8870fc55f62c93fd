// The steps that a full solver call runs once per problem: the stabiliser, its factor, the
// transformed matrix, its bidiagonal form and the tridiagonal B^T B.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "numerics/solver_steps.hpp"
#include "util/build_variant.hpp"

namespace numerics {

namespace {

constexpr double huge = 1e30;

bool overflow_guards() { return util::build_variant().solver_overflow_guards; }

std::size_t count(int n) { return static_cast<std::size_t>(n); }

void require(bool condition, const char* what) {
    if (!condition) throw std::invalid_argument(what);
}

void require_shape(int n, int m, std::span<const double> a, const char* what) {
    require(n >= 1 && m >= n && a.size() >= count(n) * count(m), what);
}

// An updated element of the reduction, held within +-1e30 where the build guards it.
double clamped(double value, bool guards) {
    if (guards && std::abs(value) > huge) return std::copysign(huge, value);
    return value;
}

// The largest magnitude among the values that are numbers; the lowest double when there is
// none. The maximum does not depend on the order in which the values are taken: pairs of
// them are compared at once.
[[gnu::always_inline]] inline double largest_number_magnitude(std::span<const double> values) {
    using Pair = double __attribute__((vector_size(16)));
    using PairBits = long long __attribute__((vector_size(16)));
    const PairBits magnitude_bits = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
    constexpr double lowest = std::numeric_limits<double>::lowest();
    Pair largest_pair = {lowest, lowest};
    std::size_t k = 0;
    for (; k + 2 <= values.size(); k += 2) {
        PairBits bits;
        std::memcpy(&bits, values.data() + k, sizeof bits);
        const Pair magnitude = reinterpret_cast<Pair>(bits & magnitude_bits);
        largest_pair = magnitude > largest_pair ? magnitude : largest_pair;
    }
    double largest = std::max(largest_pair[0], largest_pair[1]);
    for (; k < values.size(); ++k) largest = std::max(largest, std::abs(values[k]));
    return largest;
}

// The running maximum of ptimr1 over a first magnitude and the rest, whose numbers' largest
// magnitude is given: the classic builds start at the first magnitude, so a first one that is
// not a number stays the maximum; the modular build starts below every value and passes over
// it. A magnitude that is not a number later on never displaces the maximum.
[[gnu::always_inline]] inline double norm_maximum(double first, double rest) {
    if (std::isnan(first)) {
        return util::build_variant().norm_maximum_from_lowest ? rest : first;
    }
    return std::max(first, rest);
}

// ptimr1's norm of x with its running maximum given: the sum of the squared ratios, term by
// term, capped at 1e30 where the build guards it.
[[gnu::always_inline]] inline double scaled_norm(std::span<const double> x, double largest) {
    if (largest == 0.0) return 0.0;
    double sum = 0.0;
    for (const double value : x) {
        const double ratio = value / largest;
        sum += ratio * ratio;
    }
    const double norm = largest * std::sqrt(sum);
    return overflow_guards() ? std::min(huge, norm) : norm;
}

// |w| and whether no element of the unit vector made from w exceeds 1 in magnitude, as when its
// length is a number below the guard's cap (the scaled norm is never below the largest
// magnitude, and rounding is monotonic).
struct Reflection {
    double norm;
    bool unit_bound;
};

// Turns w into the unit Householder vector that maps w onto (|w|, 0, ..., 0). A w that already
// has that form gives the zero vector, a reflection that changes nothing.
[[gnu::always_inline]] inline Reflection make_reflection(std::span<double> w) {
    // Both norms are ptimr1's; the rest of w, past its first element, is the same for both, so
    // its largest magnitude is taken once.
    const double rest = largest_number_magnitude(w.subspan(1));
    const double norm = scaled_norm(w, norm_maximum(std::abs(w[0]), rest));
    w[0] -= norm;
    const double length = scaled_norm(w, norm_maximum(std::abs(w[0]), rest));
    for (double& value : w) value = length == 0.0 ? 0.0 : value / length;
    return {norm, length < huge};
}

// Columns whose reflection products are formed side by side: independent sums, each still
// taken term by term in ascending row order, so that the result is that of one column at a
// time.
constexpr std::size_t product_block = 4;

// tau(b) = sum over k of column_b(k) w(k) for the `block` columns that start at `first`, one
// column every `stride` values, each summed in ascending k.
[[gnu::always_inline]] inline void column_products(const double* first, std::size_t stride,
                                                   std::size_t block, const double* w, std::size_t length,
                                                   std::array<double, product_block>& tau) {
    if (block == product_block) {
        const double* c0 = first;
        const double* c1 = c0 + stride;
        const double* c2 = c1 + stride;
        const double* c3 = c2 + stride;
        double t0 = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0;
        for (std::size_t k = 0; k < length; ++k) {
            t0 += c0[k] * w[k];
            t1 += c1[k] * w[k];
            t2 += c2[k] * w[k];
            t3 += c3[k] * w[k];
        }
        tau = {t0, t1, t2, t3};
        return;
    }
    for (std::size_t b = 0; b < block; ++b) {
        const double* c = first + b * stride;
        double t = 0.0;
        for (std::size_t k = 0; k < length; ++k) t += c[k] * w[k];
        tau[b] = t;
    }
}

// tau(k) += a(k, j) v(j) for the four columns j that start at `top` (row i, which holds
// v(j)), one column every `stride` values, the terms added in ascending j as one column at a
// time would add them; tau stays in a register across the four.
[[gnu::always_inline]] inline void add_row_products(double* tau, std::size_t length, const double* top,
                                                    std::size_t stride) {
    const double v0 = top[0], v1 = top[stride], v2 = top[2 * stride], v3 = top[3 * stride];
    const double* c0 = top + 1;
    const double* c1 = c0 + stride;
    const double* c2 = c1 + stride;
    const double* c3 = c2 + stride;
    for (std::size_t k = 0; k < length; ++k) {
        tau[k] = (((tau[k] + c0[k] * v0) + c1[k] * v1) + c2[k] * v2) + c3[k] * v3;
    }
}

// The largest magnitude of the values; NaN when one is not a number. The maximum does not
// depend on the order in which the values are taken: pairs of them are compared at once.
[[gnu::always_inline]] inline double largest_magnitude(const double* values, std::size_t length) {
    using Pair = double __attribute__((vector_size(16)));
    using PairBits = long long __attribute__((vector_size(16)));
    const PairBits magnitude_bits = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
    Pair largest_pair = {0.0, 0.0};
    PairBits not_a_number = {0, 0};
    std::size_t k = 0;
    for (; k + 2 <= length; k += 2) {
        PairBits bits;
        std::memcpy(&bits, values + k, sizeof bits);
        const Pair magnitude = reinterpret_cast<Pair>(bits & magnitude_bits);
        largest_pair = magnitude > largest_pair ? magnitude : largest_pair;
        not_a_number |= magnitude != magnitude;
    }
    double largest = std::max(largest_pair[0], largest_pair[1]);
    bool nan = (not_a_number[0] | not_a_number[1]) != 0;
    for (; k < length; ++k) {
        const double magnitude = std::abs(values[k]);
        largest = std::max(largest, magnitude);
        nan = nan || std::isnan(magnitude);
    }
    return nan ? std::numeric_limits<double>::quiet_NaN() : largest;
}

// One update of a column, values(k) -= term(k), with the guard of the classic builds: updated
// elements beyond +-1e30 are clamped there. Each column carries a bound on its magnitudes.
// While the bound grown by the largest term stays within the limit, no element can pass it
// (rounding is monotonic, so |a - t| rounded is at most |a| + |t| rounded) and the update
// runs as a plain loop that the compiler vectorises. Otherwise the column is updated element
// by element with the clamp and takes its exact bound. A NaN makes its column's bound NaN,
// which never counts as within.
template <class Term>
[[gnu::always_inline]] inline void update_column(double* values, std::size_t length, double largest_term,
                                                 double& bound, bool guards, Term term) {
    if (!guards) {
        for (std::size_t k = 0; k < length; ++k) values[k] -= term(k);
        return;
    }
    const double grown = bound + largest_term;
    if (grown <= huge) {
        for (std::size_t k = 0; k < length; ++k) values[k] -= term(k);
        bound = grown;
        return;
    }
    for (std::size_t k = 0; k < length; ++k) values[k] = clamped(values[k] - term(k), guards);
    bound = largest_magnitude(values, length);
}

// values(k) -= factor w(k), where |w(k)| <= w_largest.
[[gnu::always_inline]] inline void subtract_multiple(double* values, const double* w, std::size_t length,
                                                     double factor, double w_largest, double& bound, bool guards) {
    update_column(values, length, std::abs(factor) * w_largest, bound, guards,
                  [factor, w](std::size_t k) { return factor * w[k]; });
}

// values(k) -= 2 tau(k) v, where |tau(k)| <= tau_largest.
[[gnu::always_inline]] inline void subtract_products(double* values, const double* tau, std::size_t length,
                                                     double v, double tau_largest, double& bound, bool guards) {
    update_column(values, length, 2 * tau_largest * std::abs(v), bound, guards,
                  [tau, v](std::size_t k) { return 2 * tau[k] * v; });
}

}  // namespace

void ptimrc(std::span<double> diagonal, std::span<double> off_diagonal, int n, double c,
            const EndConditions& zero) {
    require(n >= 1 && diagonal.size() >= count(n) && off_diagonal.size() >= count(n),
            "ptimrc: arrays shorter than n");
    for (int k = 0; k < n; ++k) {
        diagonal[k] = 2 * c + 1;
        off_diagonal[k] = -c;
    }
    // A free end has one neighbour to differ from; a fixed end also differs from the zero
    // imposed beyond it.
    if (zero.izmin == 1) diagonal[0] = c + 1;
    if (zero.izmax == 1) diagonal[n - 1] = c + 1;
}

void ptimrs(std::span<const double> diagonal, std::span<const double> off_diagonal,
            std::span<double> g, std::span<double> h, int n) {
    require(n >= 1 && diagonal.size() >= count(n) && off_diagonal.size() >= count(n) &&
                g.size() >= count(n) && h.size() >= count(n),
            "ptimrs: arrays shorter than n");
    g[0] = std::sqrt(diagonal[0]);
    h[0] = off_diagonal[0] / g[0];
    for (int k = 1; k < n; ++k) {
        g[k] = std::sqrt(diagonal[k] - h[k - 1] * h[k - 1]);
        h[k] = off_diagonal[k] / g[k];
    }
}

void ptimrd(std::span<const double> g, std::span<const double> h, std::span<double> a, int n,
            int m) {
    require_shape(n, m, a, "ptimrd: matrix shorter than its shape, or n > m");
    require(g.size() >= count(n) && h.size() >= count(n), "ptimrd: factor shorter than n");
    const std::size_t rows = count(m);
    for (std::size_t k = 0; k < rows; ++k) a[k] /= g[0];
    for (std::size_t j = 1; j < count(n); ++j) {
        double* column = a.data() + j * rows;
        const double* previous = column - rows;
        for (std::size_t k = 0; k < rows; ++k) {
            column[k] = (column[k] - h[j - 1] * previous[k]) / g[j];
        }
    }
}

double ptimr1(std::span<const double> x) {
    if (x.empty()) return 0.0;
    return scaled_norm(x, norm_maximum(std::abs(x[0]), largest_number_magnitude(x.subspan(1))));
}

// Compiled twice, for processors with AVX2 and for the others, the one that fits chosen at load
// time: the same operations on each value in both (the numerics are built without contraction
// into fused multiply-adds), only more values at a time with AVX2.
__attribute__((target_clones("avx2", "default"))) void ptimr0(std::span<double> a, std::span<double> d,
                                                              std::span<double> e, std::span<double> scratch,
                                                              int n, int m) {
    require_shape(n, m, a, "ptimr0: matrix shorter than its shape, or n > m");
    require(d.size() >= count(n) && e.size() >= count(n - 1) && scratch.size() >= count(m),
            "ptimr0: d, e or scratch too short");
    const bool guards = overflow_guards();
    const std::size_t rows = count(m);
    const std::size_t columns = count(n);
    const auto column = [&](std::size_t j) { return a.data() + j * rows; };
    // The magnitude bound of each column, for the guard (see update_column).
    std::vector<double> bounds(guards ? columns : 0);
    for (std::size_t j = 0; j < bounds.size(); ++j) bounds[j] = largest_magnitude(column(j), rows);
    double unguarded_bound = 0.0;
    const auto bound = [&](std::size_t j) -> double& { return guards ? bounds[j] : unguarded_bound; };

    // Left reflection of step i: zeros below the diagonal of column i. Its vector stays in
    // column i from the diagonal down; w_largest bounds its magnitudes for the guard.
    double w_largest = 0.0;
    const auto left_vector = [&](std::size_t i) {
        const std::span<double> w = a.subspan(i + i * rows, rows - i);
        const Reflection reflection = make_reflection(w);
        d[i] = reflection.norm;
        w_largest = !guards ? 0.0 : reflection.unit_bound ? 1.0 : largest_magnitude(w.data(), w.size());
        return w;
    };
    // The left reflection w applied to the columns [first, last), four at a time.
    const auto apply_left = [&](std::span<const double> w, std::size_t first, std::size_t last) {
        const std::size_t i = rows - w.size();
        for (std::size_t j = first; j < last; j += product_block) {
            const std::size_t block = std::min(product_block, last - j);
            std::array<double, product_block> tau{};
            column_products(a.data() + i + j * rows, rows, block, w.data(), w.size(), tau);
            for (std::size_t b = 0; b < block; ++b) {
                subtract_multiple(column(j + b) + i, w.data(), w.size(), 2 * tau[b], w_largest, bound(j + b), guards);
            }
        }
    };
    // The right reflection of step i (its vector in row i, its products tau(k) of the rows
    // below) applied to the columns [first, last).
    const auto apply_right = [&](std::size_t i, const double* tau, double tau_largest, std::size_t first,
                                 std::size_t last) {
        for (std::size_t j = first; j < last; ++j) {
            subtract_products(column(j) + i + 1, tau, rows - i - 1, column(j)[i], tau_largest, bound(j), guards);
        }
    };

    // Each column takes its updates in the order of the steps: the left reflection of step
    // i, then the right reflection of step i, then the left reflection of step i + 1. The
    // right reflection of step i and the left one of step i + 1 go through the columns
    // together, four at a time, while a column is at hand; the left vector of step i + 1 is
    // formed first, from column i + 1 as the right reflection leaves it.
    apply_left(left_vector(0), 1, columns);
    for (std::size_t i = 0; i + 1 < columns; ++i) {
        if (i + 2 == columns) {
            // Nothing left to reflect on the right: the last super-diagonal element keeps its
            // sign, and the last column's reflection has no column to act on.
            e[i] = column(i + 1)[i];
            left_vector(i + 1);
            break;
        }
        // Right reflection: zeros right of the super-diagonal of row i, applied to the rows
        // below it. The vector is formed contiguously and stays in row i.
        const std::size_t width = columns - i - 1;
        const std::span<double> v = scratch.first(width);
        for (std::size_t j = 0; j < width; ++j) v[j] = column(i + 1 + j)[i];
        e[i] = make_reflection(v).norm;
        for (std::size_t j = 0; j < width; ++j) column(i + 1 + j)[i] = v[j];

        // tau(k) = sum over j of a(k, j) v(j), accumulated column by column so that the
        // matrix is read in storage order; each tau(k) still sums its terms in ascending j.
        const std::size_t below = rows - i - 1;
        double* tau = scratch.data() + i + 1;
        std::fill(tau, tau + below, 0.0);
        std::size_t j = i + 1;
        for (; j + product_block <= columns; j += product_block) {
            add_row_products(tau, below, column(j) + i, rows);
        }
        for (; j < columns; ++j) {
            const double vj = column(j)[i];
            const double* source = column(j) + i + 1;
            for (std::size_t k = 0; k < below; ++k) tau[k] += source[k] * vj;
        }
        const double tau_largest = guards ? largest_magnitude(tau, below) : 0.0;
        apply_right(i, tau, tau_largest, i + 1, i + 2);
        const std::span<double> next_w = left_vector(i + 1);
        for (std::size_t first = i + 2; first < columns; first += product_block) {
            const std::size_t last = std::min(first + product_block, columns);
            apply_right(i, tau, tau_largest, first, last);
            apply_left(next_w, first, last);
        }
    }
}

void ptimrp(std::span<const double> d, std::span<const double> e, std::span<double> lower,
            std::span<double> upper, std::span<double> t, int n) {
    require(n >= 1 && d.size() >= count(n) && e.size() >= count(n - 1) &&
                lower.size() >= count(n) && upper.size() >= count(n) && t.size() >= count(n),
            "ptimrp: arrays shorter than n");
    t[0] = d[0] * d[0];
    for (int k = 1; k < n; ++k) t[k] = d[k] * d[k] + e[k - 1] * e[k - 1];
    lower[0] = 0.0;
    for (int k = 0; k + 1 < n; ++k) {
        upper[k] = d[k] * e[k];
        lower[k + 1] = d[k] * e[k];
    }
    upper[n - 1] = 0.0;
}

double amult(std::span<const double> a, int rows, int i, int j) {
    require(rows >= 0 && i >= 0 && j >= 0, "amult: negative shape or column");
    const std::size_t height = count(rows);
    require(a.size() >= (count(std::max(i, j)) + 1) * height, "amult: column beyond the matrix");
    double sum = 0.0;
    for (std::size_t k = 0; k < height; ++k)
        sum += a[k + count(i) * height] * a[k + count(j) * height];
    return sum;
}

}  // namespace numerics
