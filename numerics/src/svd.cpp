/*
 * Factors a column-major m×n matrix (m >= n) with Eigen's Jacobi SVD and solves least-squares
 * systems from the factors. svdcmp overwrites a with the thin U and writes the singular values to
 * w and the n×n V to v. svbksb takes those three arrays as they are and returns x = V diag(1/w)
 * U^T b. An entry of w set to exactly zero between the two calls drops that component from x
 * instead of dividing by it.
 */
#include "numerics/svd.hpp"

#include <Eigen/SVD>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace numerics {

namespace {

// The product is taken in size_t, so a shape such as 50000 × 50000 gives 2.5e9 elements rather
// than wrapping as an int would.
std::size_t checked_size(int rows, int cols) {
    if (cols < 1 || rows < cols) throw std::invalid_argument("svd: needs m >= n >= 1");
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

}  // namespace

void svdcmp(std::span<double> a, int m, int n, std::span<double> w, std::span<double> v) {
    const std::size_t elements = checked_size(m, n);
    const auto columns = static_cast<std::size_t>(n);
    if (a.size() < elements || w.size() < columns || v.size() < columns * columns) {
        throw std::invalid_argument("svdcmp: arrays shorter than the matrix shape");
    }
    // The view reads a column by column without copying; svd keeps its own U, V and values, so the
    // writes back into a below cannot disturb the decomposition.
    const Eigen::Map<const Eigen::MatrixXd> matrix(a.data(), m, n);
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(matrix, Eigen::ComputeThinU | Eigen::ComputeThinV);
    Eigen::Map<Eigen::MatrixXd>(a.data(), m, n) = svd.matrixU();
    Eigen::Map<Eigen::VectorXd>(w.data(), n) = svd.singularValues();
    Eigen::Map<Eigen::MatrixXd>(v.data(), n, n) = svd.matrixV();
}

void svbksb(std::span<const double> u, std::span<const double> w, std::span<const double> v, int m,
            int n, std::span<const double> b, std::span<double> x) {
    const std::size_t elements = checked_size(m, n);
    const auto rows = static_cast<std::size_t>(m);
    const auto columns = static_cast<std::size_t>(n);
    if (u.size() < elements || w.size() < columns || v.size() < columns * columns ||
        b.size() < rows || x.size() < columns) {
        throw std::invalid_argument("svbksb: arrays shorter than the matrix shape");
    }
    // diag(1/w) U^T b first, in full, so that x may share its storage with b.
    std::vector<double> scaled(columns, 0.0);
    for (std::size_t j = 0; j < columns; ++j) {
        if (w[j] == 0.0) continue;
        double sum = 0.0;
        // Example: m = 2, n = 1, u = (0.6, 0.8), w = 5, v = 1, b = (3, 4): the sum is 5, scaled is
        // 1 and x = 1.
        for (std::size_t i = 0; i < rows; ++i) sum += u[i + j * rows] * b[i];
        scaled[j] = sum / w[j];
    }
    for (std::size_t i = 0; i < columns; ++i) {
        double sum = 0.0;
        for (std::size_t j = 0; j < columns; ++j) sum += v[i + j * columns] * scaled[j];
        x[i] = sum;
    }
}

}  // namespace numerics
