// The steps that a full solver call runs once per problem: the stabiliser, its factor, the
// transformed matrix, its bidiagonal form and the tridiagonal B^T B.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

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

// Turns w into the unit Householder vector that maps w onto (|w|, 0, ..., 0) and returns
// |w|. A w that already has that form gives the zero vector, a reflection that changes
// nothing.
double make_reflection(std::span<double> w) {
    const double norm = ptimr1(w);
    w[0] -= norm;
    const double length = ptimr1(w);
    for (double& value : w) value = length == 0.0 ? 0.0 : value / length;
    return norm;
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
    double largest = util::build_variant().norm_maximum_from_lowest
                         ? std::numeric_limits<double>::lowest()
                         : std::abs(x[0]);
    for (const double value : x) largest = std::max(largest, std::abs(value));
    if (largest == 0.0) return 0.0;
    double sum = 0.0;
    for (const double value : x) {
        const double ratio = value / largest;
        sum += ratio * ratio;
    }
    const double norm = largest * std::sqrt(sum);
    return overflow_guards() ? std::min(huge, norm) : norm;
}

void ptimr0(std::span<double> a, std::span<double> d, std::span<double> e,
            std::span<double> scratch, int n, int m) {
    require_shape(n, m, a, "ptimr0: matrix shorter than its shape, or n > m");
    require(d.size() >= count(n) && e.size() >= count(n - 1) && scratch.size() >= count(m),
            "ptimr0: d, e or scratch too short");
    const bool guards = overflow_guards();
    const std::size_t rows = count(m);
    const std::size_t columns = count(n);
    const auto element = [&](std::size_t k, std::size_t j) -> double& { return a[k + j * rows]; };

    for (std::size_t i = 0; i < columns; ++i) {
        // Left reflection: zeros below the diagonal of column i, applied to the columns right
        // of it. The vector stays in column i from the diagonal down.
        const std::span<double> w = a.subspan(i + i * rows, rows - i);
        d[i] = make_reflection(w);
        for (std::size_t j = i + 1; j < columns; ++j) {
            double tau = 0.0;
            for (std::size_t k = i; k < rows; ++k) tau += element(k, j) * w[k - i];
            for (std::size_t k = i; k < rows; ++k) {
                element(k, j) = clamped(element(k, j) - 2 * tau * w[k - i], guards);
            }
        }

        if (i + 1 == columns) break;
        if (i + 2 == columns) {
            // Nothing left to reflect: the last super-diagonal element keeps its sign.
            e[i] = element(i, i + 1);
            continue;
        }
        // Right reflection: zeros right of the super-diagonal of row i, applied to the rows
        // below it. The vector is formed contiguously and stays in row i.
        const std::size_t length = columns - i - 1;
        const std::span<double> v = scratch.first(length);
        for (std::size_t j = 0; j < length; ++j) v[j] = element(i, i + 1 + j);
        e[i] = make_reflection(v);
        for (std::size_t j = 0; j < length; ++j) element(i, i + 1 + j) = v[j];

        // tau(k) = sum over j of a(k, j) v(j), accumulated column by column so that the
        // matrix is read in storage order; each tau(k) still sums its terms in ascending j.
        const std::span<double> tau = scratch;
        for (std::size_t k = i + 1; k < rows; ++k) tau[k] = 0.0;
        for (std::size_t j = i + 1; j < columns; ++j) {
            const double vj = element(i, j);
            for (std::size_t k = i + 1; k < rows; ++k) tau[k] += element(k, j) * vj;
        }
        for (std::size_t j = i + 1; j < columns; ++j) {
            const double vj = element(i, j);
            for (std::size_t k = i + 1; k < rows; ++k) {
                element(k, j) = clamped(element(k, j) - 2 * tau[k] * vj, guards);
            }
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
