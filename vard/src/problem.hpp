#pragma once

#include <vector>

#include "numerics/basis_function.hpp"
#include "numerics/design_matrix.hpp"

// The inverse problem of a job: the system type, the real-space grid on which p(r) is sought,
// the design matrix that maps its free values onto the measured points, and the factor the
// data were divided by. The problem definition and the kernel set-up build it; the ALPHA
// search, the results and the error estimate use it.

namespace vard {

// The system types (JOB) and what their distribution describes.
enum SystemType : int {
    monodisperse = 0,              // distances within a particle
    sphere_polydisperse = 1,       // volumes of spheres of radius r
    form_factor_polydisperse = 2,  // sizes, with a basis function from a form-factor file
    flat_particles = 3,            // thicknesses
    rod_like_particles = 4,        // distances within the cross-section
    long_cylinders = 5,            // heights of cylinders of radius RAD56
    spherical_shells = 6,          // outer radii of shells of relative thickness RAD56
};
inline constexpr int last_system_type = spherical_shells;

// Whether the design matrix was computed in this job or read from the kernel-storage file.
enum class KernelSource { compute, read };

struct Problem {
    int job = monodisperse;
    // First and last knot, the number of knots and their spacing.
    double rmin = 0.0;
    double rmax = 0.0;
    int nr = 0;
    double r_step = 0.0;
    // r[i] = rmin + i * r_step, i = 0 .. nr - 1.
    std::vector<double> r;
    // The knots whose values the solution determines: nr - izmin - izmax + 2.
    int nf = 0;
    // JOB 5: the radius of the cylinders; JOB 6: the relative thickness of the shells.
    double rad56 = 0.0;
    KernelSource kernel_source = KernelSource::compute;
    // N rows (the prepared points of both runs) by nf columns, stored by columns: element
    // (i, j) at design_matrix[i + j * N]. Not weighted.
    std::vector<double> design_matrix;
    // The largest intensity after the system type's transform; the prepared intensities and
    // standard deviations have been divided by it.
    double imax = 1.0;
};

// The knots r from rmin in steps of r_step, nr of them, and the number of free values nf that
// the end conditions leave.
void make_real_space_grid(Problem& problem, const numerics::EndConditions& zero);

// The power of r that multiplies the basis function of a system type (JOB 2 takes its power
// from the form-factor file instead).
int basis_power(int job, double rad56);

// The basis function of a system type at x = s * r, x >= 0 (not for JOB 2).
double basis_value(int job, double rad56, double x);

// Tabulates the basis function of a system type (not JOB 2) over [0, x_max] with the table's
// current count of values: step = x_max / (ntab - 1), rstep = 1 / step.
void fill_basis_table(numerics::BasisFunctionTable& form, int job, double rad56, double x_max);

}  // namespace vard
