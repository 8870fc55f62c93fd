/*
 * Weights the rows of a column-major matrix with m rows and n columns, and its data vector, then
 * derives a starting value from the weighted matrix. ptic10 multiplies row k of a and entry k of u
 * by w[k]. alfa1 sums the squares of every entry of the weighted matrix, multiplies by hr²,
 * divides by n and then by q, and caps the result at 1e25. The shapes come as (n, m): n counts
 * columns and m counts rows.
 */
#include "numerics/weighting.hpp"

#include <cstddef>
#include <stdexcept>

namespace numerics {

namespace {

// Zero columns or rows pass here; ptic10 then writes nothing, while alfa1 refuses n = 0 on its
// own.
std::size_t checked_elements(int n, int m) {
    if (n < 0 || m < 0) throw std::invalid_argument("weighting: negative matrix shape");
    return static_cast<std::size_t>(n) * static_cast<std::size_t>(m);
}

}  // namespace

void ptic10(std::span<const double> a, std::span<double> aw, std::span<const double> w, int n,
            int m, std::span<const double> u, std::span<double> uw) {
    const std::size_t elements = checked_elements(n, m);
    const auto rows = static_cast<std::size_t>(m);
    if (a.size() < elements || aw.size() < elements || w.size() < rows || u.size() < rows ||
        uw.size() < rows) {
        throw std::invalid_argument("ptic10: arrays shorter than the matrix shape");
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
        for (std::size_t k = 0; k < rows; ++k) aw[k + j * rows] = a[k + j * rows] * w[k];
    }
    for (std::size_t k = 0; k < rows; ++k) uw[k] = u[k] * w[k];
}

double alfa1(int n, int m, double q, double hr, std::span<const double> aw) {
    const std::size_t elements = checked_elements(n, m);
    if (n < 1 || aw.size() < elements) {
        throw std::invalid_argument("alfa1: needs a column and a matrix of n*m values");
    }
    constexpr double highest = 1e25;
    const auto rows = static_cast<std::size_t>(m);
    // Column by column: each column's sum of squares is formed first, then added. Four columns'
    // sums run side by side, each still term by term, and are added in column order.
    double frobenius = 0.0;
    const auto columns = static_cast<std::size_t>(n);
    std::size_t j = 0;
    // With n = 6, columns 0 to 3 go through this block and columns 4 and 5 go through the loop
    // below.
    for (; j + 4 <= columns; j += 4) {
        const double* c0 = aw.data() + j * rows;
        const double* c1 = c0 + rows;
        const double* c2 = c1 + rows;
        const double* c3 = c2 + rows;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (std::size_t k = 0; k < rows; ++k) {
            s0 += c0[k] * c0[k];
            s1 += c1[k] * c1[k];
            s2 += c2[k] * c2[k];
            s3 += c3[k] * c3[k];
        }
        frobenius += s0;
        frobenius += s1;
        frobenius += s2;
        frobenius += s3;
    }
    for (; j < columns; ++j) {
        double column = 0.0;
        for (std::size_t k = 0; k < rows; ++k) column += aw[k + j * rows] * aw[k + j * rows];
        frobenius += column;
    }
    // Example: hr = 2, a sum of squares of 10, n = 5 and q = 4 give 4·10/5/4 = 2. With q = 0 and a
    // positive sum, the quotient is infinite and the cap returns 1e25.
    const double quotient = hr * hr * frobenius / n / q;
    return quotient > highest ? highest : quotient;
}

}  // namespace numerics
