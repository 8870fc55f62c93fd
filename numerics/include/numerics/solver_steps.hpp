#pragma once

#include <span>

#include "numerics/design_matrix.hpp"

// The steps of the regularised solver (see solver.hpp), each usable on its own: the modular
// engine drives them with arrays of its own. With x = S p, where C = S^T S is the stabiliser
// and S upper bidiagonal, the problem
//     min  hs |A p - u|^2 + alpha hr p^T C p
// becomes  min  hs |A S^-1 x - u|^2 + alpha hr |x|^2,  and with A S^-1 = Q B P^T (B upper
// bidiagonal, Q and P products of Householder reflections) a tridiagonal system per alpha.
//
// Counts: n knots sought (columns), m data points (rows), 1 <= n <= m. Matrices are stored by
// columns, element (k, j) at [k + j*m], 0-based; vectors run from 0. Arrays too short for the
// counts they are given throw std::invalid_argument.
//
// Overflow guards: in the interactive and batch builds the reduction clamps updated elements
// and norms at 1e30 and the inner products of the data transform and the back-transformation
// stop once their running sum exceeds 1e30 (at single precision). The modular build's steps sum
// every term and clamp nothing. util::build_variant() tells which.

namespace numerics {

// Stabiliser C for the difference weight c: diagonal 2c + 1 (c + 1 at an end whose value is
// free), off-diagonal -c (n values; the last is not part of C).
void ptimrc(std::span<double> diagonal, std::span<double> off_diagonal, int n, double c,
            const EndConditions& zero);

// Square-root factor of the tridiagonal C: C = S^T S with S upper bidiagonal, diagonal g and
// super-diagonal h (n values each; the last h is computed but not part of S).
void ptimrs(std::span<const double> diagonal, std::span<const double> off_diagonal,
            std::span<double> g, std::span<double> h, int n);

// a <- a S^-1, in place, column by column.
void ptimrd(std::span<const double> g, std::span<const double> h, std::span<double> a, int n,
            int m);

// Householder bidiagonalisation of a, in place: a = Q B P^T with B's diagonal in d and
// super-diagonal in e (n - 1 values). The left reflection vectors stay in the columns of a
// from the diagonal down, the right ones in the rows of a right of the super-diagonal.
// d is never negative; e(n-2) may have either sign. scratch holds m values.
void ptimr0(std::span<double> a, std::span<double> d, std::span<double> e,
            std::span<double> scratch, int n, int m);

// Euclidean norm of x scaled by its largest magnitude; 0 for an empty or all-zero x. The
// classic builds start the running maximum at the first magnitude, so a first magnitude that
// is not a number stays the maximum; the modular build starts below every value and passes
// over it.
double ptimr1(std::span<const double> x);

// The tridiagonal T = B^T B: diagonal t, upper(k) = d(k) e(k) with upper(n-1) = 0,
// lower(k+1) = d(k) e(k) with lower(0) = 0.
void ptimrp(std::span<const double> d, std::span<const double> e, std::span<double> lower,
            std::span<double> upper, std::span<double> t, int n);

// y = Q^T u with the left reflections that ptimr0 left in a (y has m values; it may be u).
void ptimrq(std::span<const double> u, std::span<const double> a, std::span<double> y, int n,
            int m);

// out = B^T x: out(0) = d(0) x(0), out(k) = e(k-1) x(k-1) + d(k) x(k).
void ptimrr(std::span<double> out, std::span<const double> x, std::span<const double> d,
            std::span<const double> e, int n);

// Solves the tridiagonal system lower(k) x(k-1) + diagonal(k) x(k) + upper(k) x(k+1) = f(k)
// by elimination without pivoting; coef_p and coef_q receive the n elimination coefficients.
// The bands and f are left as they are.
void ptimrn(std::span<const double> lower, std::span<const double> upper,
            std::span<const double> diagonal, std::span<const double> f, std::span<double> coef_p,
            std::span<double> coef_q, std::span<double> x, int n);

// hs |B x - y(0..n-1)|^2 + mu2: the weighted misfit of the solution x of the reduced problem,
// plus mu2, the part of the data that no solution can fit.
double ptimra(double mu2, std::span<const double> x, int n, double hs, std::span<const double> d,
              std::span<const double> e, std::span<const double> y);

// p = S^-1 P x with the right reflections that ptimr0 left in a. x is changed on the way;
// p may be x itself. scratch holds n values.
void ptimrk(std::span<double> x, std::span<const double> g, std::span<const double> h,
            std::span<const double> a, int n, int m, std::span<double> p,
            std::span<double> scratch);

// The data transform and the back-transformation for a block of `count` vectors at once: the
// vectors are interleaved, element k of vector c at [k * count + c], and each one gets exactly
// the numbers that the single-vector step gives it (the same sums in the same order, the same
// guard). ptimrq_block: y = Q^T u for m-element vectors (y may be u). ptimrk_block: p = S^-1 P x
// for n-element vectors, x changed on the way (p may be x), with the right reflections as
// right_reflections packs them.
void ptimrq_block(std::span<const double> u, std::span<const double> a, std::span<double> y, int n,
                  int m, int count);
void ptimrk_block(std::span<double> x, std::span<const double> g, std::span<const double> h,
                  std::span<const double> right, int n, std::span<double> p, int count);

// The right reflection vectors that ptimr0 left in the rows of a, packed one after the other
// for the back-transformation: row k's n-k-1 values for k = 0 .. n-3, n(n-1)/2 - 1 values in all.
std::size_t right_reflections_length(int n);
void right_reflections(std::span<const double> a, int n, int m, std::span<double> packed);

// Dot product of columns i and j (0-based) of a matrix of `rows` rows stored by columns.
double amult(std::span<const double> a, int rows, int i, int j);

}  // namespace numerics
