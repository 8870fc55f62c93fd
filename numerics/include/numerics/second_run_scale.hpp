#pragma once

#include <span>

// The scale coefficient that brings a second measured run of a sample onto the first: one
// distribution p is fitted to both runs at once by weighted least squares, the second run's
// intensities multiplied by a free scale C, and the best C is returned. The fit is not
// regularised; its normal equations are solved by a truncated singular value decomposition.

namespace numerics {

// The truncated least-squares solution x of the n x n system a x = b (a stored by columns):
// singular values below 1e-6 (at single precision) of the largest are left out. a is
// overwritten by the left singular vectors, w receives the singular values as used (the
// dropped ones 0) and v (n x n) the right singular vectors. x may be b itself.
// Arrays too short for n, or n < 1, throw std::invalid_argument.
void svdedit(int n, std::span<double> a, std::span<double> w, std::span<double> v,
             std::span<const double> b, std::span<double> x);

// COEF for the merged curve s, intensity, err (M points: run 1 the first n1, run 2 the rest,
// at least two points each) and its unweighted design matrix k (M rows, n columns, by
// columns). g and v are caller-owned work matrices of n x n values; p receives the joint fit
// (n values). Each point weighs the s interval to its left neighbour over its variance, the
// end points of a run half of that. A second run whose weighted intensities are all zero
// leaves any scale equally good: COEF is then 1 (the run is left as it is).
// Arrays or runs that break these rules throw std::invalid_argument.
double clsq(int n1, std::span<const double> s, std::span<const double> intensity,
            std::span<const double> err, std::span<const double> k, int n, std::span<double> g,
            std::span<double> v, std::span<double> p);

}  // namespace numerics
