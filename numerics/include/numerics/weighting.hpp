#pragma once

#include <span>

// Weighting of the problem before the regularised solve: every data point's row of the
// design matrix and its intensity are multiplied by the point's weight, so that residuals
// count in units of the point's standard deviation. The weighted matrix also sets the scale
// of the regularisation parameter.
//
// Matrices have m rows (data points) and n columns (knots sought) and are stored by columns:
// element (k, j) at [k + j*m], 0-based. Arrays too short for n and m, or negative counts,
// throw std::invalid_argument.

namespace numerics {

// aw(k, j) = a(k, j) * w(k) and uw(k) = u(k) * w(k). The unweighted a and u stay as they are
// (the fitted curve is formed from them after every solve); aw is usually the first n*m
// values of the solver's workspace.
void ptic10(std::span<const double> a, std::span<double> aw, std::span<const double> w, int n,
            int m, std::span<const double> u, std::span<double> uw);

// Highest useful ALPHA for the weighted matrix aw, the stabiliser weight q and the knot
// spacing hr: hr^2 * |aw|_F^2 / n / q, capped at 1e25 (also when q is 0 and the quotient
// infinite).
double alfa1(int n, int m, double q, double hr, std::span<const double> aw);

}  // namespace numerics
