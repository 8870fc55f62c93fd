/*
 * Reference versions of the solver's steps, written one sum at a time. ptimr0 reduces a
 * column-stored matrix by alternating left and right reflections, leaving the reflection vectors
 * in the matrix and the returned lengths in d and e. ptimrq applies the left reflections to a data
 * vector. ptimrk undoes the right reflections on a reduced solution, then back-substitutes with g
 * and h. With guards on, each updated matrix entry is clamped and the products go through pticr6.
 * order_problem builds seeded inputs for these comparisons.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <ostream>
#include <random>
#include <span>
#include <vector>

#include "numerics/design_matrix.hpp"
#include "numerics/solver_steps.hpp"

// The reduction and the reflection products written the plain way, one sum at a time with the
// overflow guard tested at every term: the solver's steps must give exactly these numbers, bit
// for bit, in the build whose guards the flag names.

namespace numerics::reference {

inline double clamped(double value, bool guards) {
    // copysign keeps the sign, so -3e31 becomes -1e30. A value of exactly 1e30 passes unchanged.
    if (guards && std::abs(value) > 1e30) return std::copysign(1e30, value);
    return value;
}

inline double product(std::span<const double> x, std::span<const double> y, bool guards) {
    if (guards) return pticr6(x, y);
    double sum = 0.0;
    for (std::size_t k = 0; k < x.size(); ++k) sum += x[k] * y[k];
    return sum;
}

inline double make_reflection(std::span<double> w) {
    // Subtracting the norm from w[0] and then dividing by the new ptimr1 value gives the vector w
    // used below as I - 2 w w^T. A w of length zero becomes all zeros instead of being divided by
    // zero.
    const double norm = ptimr1(w);
    w[0] -= norm;
    const double length = ptimr1(w);
    for (double& value : w) value = length == 0.0 ? 0.0 : value / length;
    return norm;
}

inline void ptimr0(std::span<double> a, std::span<double> d, std::span<double> e, int n, int m, bool guards) {
    const std::size_t rows = static_cast<std::size_t>(m);
    const std::size_t columns = static_cast<std::size_t>(n);
    // Entry (k, j) is row k of column j, with columns of m stored one after another.
    const auto element = [&](std::size_t k, std::size_t j) -> double& { return a[k + j * rows]; };
    std::vector<double> scratch(rows);
    for (std::size_t i = 0; i < columns; ++i) {
        // w is column i from the diagonal down, viewed inside a, so the reflection vector replaces
        // those entries.
        const std::span<double> w = a.subspan(i + i * rows, rows - i);
        d[i] = make_reflection(w);
        for (std::size_t j = i + 1; j < columns; ++j) {
            double tau = 0.0;
            for (std::size_t k = i; k < rows; ++k) tau += element(k, j) * w[k - i];
            // tau is summed in full before any entry of column j changes, and each update is
            // clamped when guards are on.
            for (std::size_t k = i; k < rows; ++k) element(k, j) = clamped(element(k, j) - 2 * tau * w[k - i], guards);
        }
        // The last column has no row tail to its right.
        if (i + 1 == columns) break;
        // With one column left to the right, the row tail is a single entry, which becomes e[i] as
        // it stands.
        if (i + 2 == columns) {
            e[i] = element(i, i + 1);
            continue;
        }
        const std::size_t length = columns - i - 1;
        // The row tail is not contiguous in column storage, so it is copied to scratch, reflected
        // there, and copied back into row i.
        const std::span<double> v = std::span<double>(scratch).first(length);
        for (std::size_t j = 0; j < length; ++j) v[j] = element(i, i + 1 + j);
        e[i] = make_reflection(v);
        for (std::size_t j = 0; j < length; ++j) element(i, i + 1 + j) = v[j];
        // Row i now holds the right reflection vector, and this loop applies it to every row
        // below.
        for (std::size_t k = i + 1; k < rows; ++k) {
            double tau = 0.0;
            for (std::size_t j = i + 1; j < columns; ++j) tau += element(k, j) * element(i, j);
            for (std::size_t j = i + 1; j < columns; ++j) {
                element(k, j) = clamped(element(k, j) - 2 * tau * element(i, j), guards);
            }
        }
    }
}

inline void ptimrq(std::span<const double> u, std::span<const double> a, std::span<double> y, int n, int m,
                   bool guards) {
    const std::size_t rows = static_cast<std::size_t>(m);
    // y starts as a copy of u and takes each left reflection in the order ptimr0 made them, from
    // row i down. Products are not clamped here.
    for (std::size_t k = 0; k < rows; ++k) y[k] = u[k];
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        const std::span<const double> w = a.subspan(i + i * rows, rows - i);
        const std::span<double> tail = y.subspan(i, rows - i);
        const double tau = product(w, tail, guards);
        for (std::size_t k = 0; k < tail.size(); ++k) tail[k] -= 2 * tau * w[k];
    }
}

inline void ptimrk(std::span<double> x, std::span<const double> g, std::span<const double> h, std::span<const double> a,
                   int n, int m, std::span<double> p, bool guards) {
    const std::size_t size = static_cast<std::size_t>(n);
    const std::size_t rows = static_cast<std::size_t>(m);
    std::vector<double> v;
    // The first pass has k = size - 3, then the loop works down to 0, undoing the reflections in
    // reverse. Row size - 2 had none, and for n below 3 the loop does not run. For n = 5, k takes
    // the values 2, 1, 0.
    for (std::size_t k = size >= 2 ? size - 2 : 0; k-- > 0;) {
        const std::size_t length = size - k - 1;
        v.assign(length, 0.0);
        for (std::size_t j = 0; j < length; ++j) v[j] = a[k + (k + 1 + j) * rows];
        const std::span<double> tail = x.subspan(k + 1, length);
        const double tau = product(v, tail, guards);
        for (std::size_t j = 0; j < length; ++j) tail[j] -= 2 * tau * v[j];
    }
    // Back substitution with g on the diagonal and h above it; n must be at least 1.
    p[size - 1] = x[size - 1] / g[size - 1];
    for (std::size_t k = size - 1; k-- > 0;) p[k] = (x[k] - h[k] * p[k + 1]) / g[k];
}

}  // namespace numerics::reference

namespace numerics::reference {

// A problem for the comparison: an m x n matrix (by columns), data u and a reduced solution x
// with values of about `scale`, and a stabiliser factor g, h.
struct OrderCase {
    int m;
    int n;
    double scale;
};

inline void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.m << " x " << c.n << ", scale " << c.scale; }

struct OrderProblem {
    std::vector<double> a, u, x, g, h;
};

inline OrderProblem order_problem(const OrderCase& c, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const auto values = [&](std::size_t count, double scale) {
        std::vector<double> v(count);
        for (double& x : v) x = scale * value(generator);
        return v;
    };
    const std::size_t m = static_cast<std::size_t>(c.m);
    const std::size_t n = static_cast<std::size_t>(c.n);
    // Braced initialisers run left to right, so a, u and x always draw from the generator in that
    // order. u and x are 1e15 times the matrix scale.
    OrderProblem problem{values(m * n, c.scale), values(m, 1e15 * c.scale), values(n, 1e15 * c.scale), {}, {}};
    std::vector<double> diagonal(n), off(n);
    problem.g.resize(n);
    problem.h.resize(n);
    // ptimrc fills diagonal and off for n columns from 3.0 and both end conditions 2, and ptimrs
    // turns these into g and h.
    ptimrc(diagonal, off, c.n, 3.0, EndConditions{2, 2});
    ptimrs(diagonal, off, problem.g, problem.h, c.n);
    return problem;
}

}  // namespace numerics::reference
