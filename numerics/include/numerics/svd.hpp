#pragma once

#include <span>

// Singular value decomposition of a matrix stored by columns and the back-substitution
// that solves a system through it. Only the decomposition itself comes from Eigen; which
// singular values take part in a solution is the caller's choice, made by setting them to
// exactly zero before svbksb.

namespace numerics {

// A = U diag(w) V^T for the m x n matrix a (m >= n >= 1, element (i, j) at a[i + j*m]).
// U (m x n, orthonormal columns) is written over a, the singular values into w (n values,
// never negative, largest first) and V (n x n, orthogonal, element (i, j) at v[i + j*n])
// into v. The signs of a pair of columns of U and V are not fixed, but U diag(w) V^T is A.
// Shapes that break these rules, or arrays too short for them, throw std::invalid_argument.
void svdcmp(std::span<double> a, int m, int n, std::span<double> w, std::span<double> v);

// x = V diag(1/w) U^T b for the factors of svdcmp, leaving out the terms whose singular value
// is exactly zero. b has m values and x n; x may be b itself when m == n.
void svbksb(std::span<const double> u, std::span<const double> w, std::span<const double> v, int m,
            int n, std::span<const double> b, std::span<double> x);

}  // namespace numerics
