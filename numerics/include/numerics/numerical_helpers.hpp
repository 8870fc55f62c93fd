#pragma once

#include <span>

// Small numerical routines shared by the kernels, the data input and the solution
// analysis: sorting a curve, the elementary functions of the kernels, integration of
// tabulated functions, a straight-line fit, extrema and an overflow-safe norm.
//
// A routine given arrays that do not belong together (different lengths, a range
// outside the array) throws std::invalid_argument.

namespace numerics {

// Sorts a ascending and applies the same permutation to b and c (heapsort; elements
// with equal keys end up in the heapsort's own order, not in their input order).
// All three must have the same length; fewer than two elements are left as they are.
void sort3(std::span<double> a, std::span<double> b, std::span<double> c);

// sin x / x, by its series near 0; for x >= 0.
double sinxx(double x);
// Scattering amplitude of a homogeneous sphere, 3 (sin x - x cos x) / x^3, by its
// series near 0; for x >= 0.
double sphamp(double x);
// Sine integral Si(x), the integral of sin t / t from 0 to x; odd in x.
double siint(double x);

// Trapezoid integral of the tabulated function y(x); 0 for fewer than two points.
double trap(std::span<const double> x, std::span<const double> y);
// Simpson integral of y over equidistant points of step h, with exact rules for
// two to six points; 0 for fewer than two points.
double simps(double h, std::span<const double> y);

struct Line {
    double slope;
    double intercept;
};
// Unweighted least-squares line through the n points first..first+n-1 (0-based).
// A single point, or equal abscissae, give a line of NaN values.
Line alin(int n, int first, std::span<const double> x, std::span<const double> y);

struct Extrema {
    double min;
    double max;
};
// Smallest and largest element of a non-empty array.
Extrema minmax(std::span<const double> x);

// Euclidean norm of x, scaled by its largest element so that neither huge nor tiny
// values overflow or underflow on the way; 0 for an empty or all-zero array.
double f01norm2(std::span<const double> x);

}  // namespace numerics
