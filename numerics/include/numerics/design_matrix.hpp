#pragma once

#include <span>

#include "numerics/basis_function.hpp"
#include "numerics/smearing.hpp"

// Design matrices of the indirect transform: the integral of K(s, r) * r^ipow * p(r) over
// r by the trapezoid rule on equally spaced knots, one row per measured point and one
// column per knot whose value is sought. The matrix has N rows (run 1's points, then run
// 2's) and is stored by columns with leading dimension N: A(i, j) at a[i + j * N], 0-based.
//
// The fill routines take the knots from the first free one on (r[0] is knot izmin, and
// r[1] - r[0] is the knot spacing, so r needs at least two entries and ncols of them),
// all N measured points s, the number of points of run 1 (n1 <= N) and the run (1 or 2)
// whose rows they fill; a has room for N * ncols values. Arguments that break these
// rules throw std::invalid_argument. In the interactive engine each fill routine first
// announces the wait on the console.

namespace numerics {

// The `zero` block: which ends of p(r) are held at zero and so have no column.
struct EndConditions {
    // 1: p(RMIN) is free; 2: p(RMIN) = 0 is imposed.
    int izmin = 1;
    // 1: p(RMAX) is free; 2: p(RMAX) = 0 is imposed.
    int izmax = 1;
};

// Number of columns for nr knots: nr - izmin - izmax + 2.
int column_count(int nr, const EndConditions& zero);

// Rows of one run without smearing: elements K0(|s*r|).
void pticrk(std::span<double> a, std::span<const double> r, std::span<const double> s, int ncols,
            int n1, int run, const BasisFunctionTable& form, const EndConditions& zero);
// Rows of one run with the slit and wavelength smearing of `sefun`: elements `ak`.
void pticrd(std::span<double> a, std::span<const double> r, std::span<const double> s, int ncols,
            int n1, int run, const BasisFunctionTable& form, const SmearingProfiles& sefun,
            const EndConditions& zero);
// Rows of one run with a two-dimensional beam: elements `ak2`, with the beam size nbeam,
// the run's radial profile prof (at least nbeam values) and the beam pixel size bstep in
// units of the run's s spacing (its first two points, so the run needs two or more).
void pticrf(std::span<double> a, std::span<const double> r, std::span<const double> s, int ncols,
            int n1, int run, int nbeam, std::span<const double> prof, double bstep,
            const BasisFunctionTable& form, const SmearingProfiles& sefun,
            const EndConditions& zero);

// y = A x for the matrix of y.size() rows and x.size() columns stored by columns.
void pticr3(std::span<const double> a, std::span<const double> x, std::span<double> y);

// Unsmeared intensity at every s of the solution p on the knots r (all of them, fixed
// ends included): the trapezoid integral of K0(|s*r|) * r^ipow * p over r. Any s, also
// below the measured range.
void desmi(std::span<const double> r, std::span<const double> p, std::span<const double> s,
           std::span<double> intensity, const BasisFunctionTable& form);

// z = alpha * y + x, element by element over z's length.
void pticr1(std::span<const double> x, std::span<const double> y, std::span<double> z,
            double alpha);
// Scalar product of x and y, returned as soon as the partial sum exceeds 1.0e30 (taken at
// single precision).
double pticr6(std::span<const double> x, std::span<const double> y);
// Linear interpolation at x in the table y of equally spaced values starting at x0 with
// spacing dx (rdx = 1/dx); beyond the last interval it is extended.
double extlin(std::span<const double> y, double x0, double dx, double rdx, double x);

}  // namespace numerics
