#pragma once

#include <span>

#include <Eigen/Core>

// The engine's matrices: doubles stored by columns, element (i, j) at i + j*rows, as the
// solver steps of the numerics library take them.

namespace vard5 {

using matrix = Eigen::MatrixXd;

inline std::span<double> column_major(matrix& m) {
    return {m.data(), static_cast<std::size_t>(m.size())};
}
inline std::span<const double> column_major(const matrix& m) {
    return {m.data(), static_cast<std::size_t>(m.size())};
}

}  // namespace vard5
