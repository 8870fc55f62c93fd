#include <cmath>

#include "numerics/bessel.hpp"
#include "numerics/numerical_helpers.hpp"
#include "problem.hpp"

// The unsmeared kernel of every system type as a function of x = s * r. The prefactors are
// single-precision constants taken at their single-precision values.

namespace vard {

namespace {

constexpr double four_pi = static_cast<double>(12.5664f);
constexpr double four_pi_by_three = static_cast<double>(4.1888f);
constexpr double pi = static_cast<double>(3.1416f);
constexpr double two_pi = static_cast<double>(6.2832f);
constexpr double four_pi_by_nine = static_cast<double>(1.3963f);

// Difference of the amplitudes of the outer and inner spheres of a shell of relative
// thickness t; the sphere amplitude is even in its argument.
double shell_amplitude(double t, double x) {
    const double outer = 1.0 + t;
    const double inner = 1.0 - t;
    return outer * outer * outer * numerics::sphamp(std::abs(outer * x)) -
           inner * inner * inner * numerics::sphamp(std::abs(inner * x));
}

double long_cylinder(double x) {
    if (x == 0.0) return 1.0;
    const double half = x / 2.0;
    const double sinc = std::sin(half) / half;
    return 2.0 * numerics::siint(x) / x - sinc * sinc;
}

}  // namespace

int basis_power(int job, double rad56) {
    switch (job) {
        case sphere_polydisperse: return 3;
        case long_cylinders: return 1;
        case spherical_shells: return rad56 == 0.0 ? 2 : 4;
        default: return 0;
    }
}

double basis_value(int job, double rad56, double x) {
    switch (job) {
        case sphere_polydisperse: {
            const double amplitude = numerics::sphamp(x);
            return four_pi_by_three * amplitude * amplitude;
        }
        case flat_particles: return pi * std::cos(x);
        case rod_like_particles: return two_pi * numerics::bessj0(x);
        case long_cylinders: return long_cylinder(x);
        case spherical_shells: {
            if (rad56 == 0.0) {
                const double sinc = numerics::sinxx(x);
                return four_pi * sinc * sinc;
            }
            const double amplitude = shell_amplitude(rad56, x);
            return four_pi_by_nine * amplitude * amplitude;
        }
        default: return four_pi * numerics::sinxx(x);
    }
}

void fill_basis_table(numerics::BasisFunctionTable& form, int job, double rad56, double x_max) {
    form.step = x_max / (form.ntab - 1);
    form.rstep = 1.0 / form.step;
    for (int i = 0; i < form.ntab; ++i) form.tab[i] = basis_value(job, rad56, i * form.step);
}

}  // namespace vard
