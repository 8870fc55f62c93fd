#include "numerics/weighting.hpp"

#include <cstddef>
#include <stdexcept>

namespace numerics {

namespace {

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
    // Column by column: each column's sum of squares is formed first, then added.
    double frobenius = 0.0;
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
        double column = 0.0;
        for (std::size_t k = 0; k < rows; ++k) column += aw[k + j * rows] * aw[k + j * rows];
        frobenius += column;
    }
    const double quotient = hr * hr * frobenius / n / q;
    return quotient > highest ? highest : quotient;
}

}  // namespace numerics
