#include <cmath>
#include <stdexcept>

#include "numerics/data_preparation.hpp"

namespace numerics {

namespace {

void require_packed(std::span<const double> matrix, int m, const char* message) {
    if (m < 0 || matrix.size() < packed_size(m)) throw std::invalid_argument(message);
}

}  // namespace

void trchlu(std::span<const double> a, std::span<double> l, int m) {
    require_packed(a, m, "trchlu: the matrix holds fewer than m*(m+1)/2 values");
    require_packed(l, m, "trchlu: the factor holds fewer than m*(m+1)/2 values");
    // Column j reads the elements of a in column j only, before it writes them, so l may
    // be the same array as a.
    for (int j = 0; j < m; ++j) {
        double pivot = a[packed_index(j, j)];
        for (int k = 0; k < j; ++k) pivot -= l[packed_index(j, k)] * l[packed_index(j, k)];
        // A zero diagonal element, or a pivot that rounding has left at or below zero in a
        // singular matrix, gives a zero column instead of an infinite or NaN one.
        if (!(pivot > 0.0)) {
            for (int i = j; i < m; ++i) l[packed_index(i, j)] = 0.0;
            continue;
        }
        const double diagonal = std::sqrt(pivot);
        l[packed_index(j, j)] = diagonal;
        for (int i = j + 1; i < m; ++i) {
            double sum = a[packed_index(i, j)];
            for (int k = 0; k < j; ++k) sum -= l[packed_index(i, k)] * l[packed_index(j, k)];
            l[packed_index(i, j)] = sum / diagonal;
        }
    }
}

void trinv(std::span<const double> l, std::span<double> inv, int m) {
    require_packed(l, m, "trinv: the matrix holds fewer than m*(m+1)/2 values");
    require_packed(inv, m, "trinv: the inverse holds fewer than m*(m+1)/2 values");
    // Columns from the last to the first and rows from the bottom up: every element of l
    // that a step reads is still unchanged when inv is the same array as l.
    for (int n = m - 1; n >= 0; --n) {
        const double diagonal = l[packed_index(n, n)];
        const double inverse_diagonal = diagonal > 0.0 ? 1.0 / diagonal : 0.0;
        inv[packed_index(n, n)] = inverse_diagonal;
        for (int i = m - 1; i > n; --i) {
            double sum = 0.0;
            for (int k = n + 1; k <= i; ++k) sum += l[packed_index(k, n)] * inv[packed_index(i, k)];
            inv[packed_index(i, n)] = -inverse_diagonal * sum;
        }
    }
}

void trsinv(std::span<const double> a, std::span<double> inv, int m) {
    trchlu(a, inv, m);
    trinv(inv, inv, m);
    // inverse(a) = C' C with C = inverse(L). Element (i, j), j <= i, needs the rows k >= i
    // of C only, so filling the rows from the top, each from the left, overwrites no
    // element of C that is still to be read.
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = 0.0;
            for (int k = i; k < m; ++k) sum += inv[packed_index(k, i)] * inv[packed_index(k, j)];
            inv[packed_index(i, j)] = sum;
        }
    }
}

}  // namespace numerics
