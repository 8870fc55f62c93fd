#pragma once

#include <functional>
#include <span>
#include <vector>

// Adaptive quadrature over finite ranges in one, two or three variables, for the smeared
// kernels. One variable: globally adaptive bisection with a 15-point Gauss-Kronrod rule,
// always refining the piece with the largest error estimate. Several variables: the same,
// nested, the innermost variable last; each inner level gets a smaller share of the
// accuracy so that the shares add up to the accuracy asked. A caller that knows where its
// integrand has kinks or jumps (the corners of a weight profile) passes them as breakpoints:
// the subdivision starts with the range cut there, so that the rule sees smooth pieces.
//
// Accuracy is measured against the integral of |f|: the estimated absolute error divided by
// it must not exceed the relative accuracy asked. For an integrand of one sign that is the
// relative error of the integral itself; for one that changes sign (a smeared sin x / x
// kernel where it passes through zero) it keeps the demand at the integrand's own scale.

namespace vard5 {

struct quadrature_request {
    double relative_accuracy = 0.1;
    // Largest number of integrand evaluations; a nested integration may pass it by the one
    // rule of each level in progress when the limit is reached.
    long max_evaluations = 1000000;
};

struct quadrature_result {
    // The estimate of the integral, also when the accuracy was not reached.
    double integral = 0.0;
    // Estimated error relative to the integral of |f| (0 for an integrand that is 0).
    double relative_error = 0.0;
    long evaluations = 0;
    // The relative accuracy asked was reached with a finite integral.
    bool accurate = false;
};

// The integral of f over [lower, upper] (upper < lower gives the negative of the reverse).
// Non-finite limits give a NaN integral that is not accurate. Breakpoints outside the open
// range are ignored.
quadrature_result integrate_adaptive(const std::function<double(double)>& f, double lower,
                                     double upper, const quadrature_request& request,
                                     std::span<const double> breakpoints = {});

// The integral of f over the box lower[k] .. upper[k], k = 0 .. d - 1 (d >= 1, lower and
// upper of equal length); f receives the d coordinates of a point. breakpoints is empty or
// holds one list per variable.
quadrature_result integrate_nested(const std::function<double(std::span<const double>)>& f,
                                   std::span<const double> lower, std::span<const double> upper,
                                   const quadrature_request& request,
                                   std::span<const std::vector<double>> breakpoints = {});

}  // namespace vard5
