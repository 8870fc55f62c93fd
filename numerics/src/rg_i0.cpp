#include "numerics/rg_i0.hpp"

#include <cmath>
#include <stdexcept>

#include "numerics/basis_function.hpp"

namespace numerics {

namespace {

// Rg^2 = f * (integral of p r^(power+2)) / (integral of p r^power), f by system type.
double shape_factor(int job) {
    switch (job) {
        case 1: return 0.6;
        case 5: return 0.08333333333333333;
        case 6: return 1.0;
        default: return 0.5;
    }
}

// Factor from the integral of p r^power to I(0); four-decimal multiples of pi, kept at
// their single-precision values.
double forward_factor(int job, int power) {
    switch (job) {
        case 0: return 12.5664f;
        case 1: return 4.1888f;
        case 3: return 3.1416f;
        case 4: return 6.2832f;
        case 6:
            if (power == 2) return 12.5664f;
            if (power == 4) return 1.3963f;
            return 1.0;
        default: return 1.0;
    }
}

}  // namespace

void rgyri0(int job, int power, std::span<const double> r, std::span<const double> p, double& rg,
            double& i0) {
    if (r.size() < 2 || p.size() != r.size()) {
        throw std::invalid_argument("rgyri0: needs at least two knots and a value on each");
    }
    if (job == 2) return;

    // The first knot enters only the zeroth moment, at half weight, and only for power 0;
    // the last knot takes full weight (solutions usually vanish there).
    double s0 = power == 0 ? 0.5 * p[0] : 0.0;
    double s2 = 0.0;
    for (std::size_t i = 1; i < r.size(); ++i) {
        s0 += p[i] * integer_power(r[i], power);
        s2 += p[i] * integer_power(r[i], power + 2);
    }
    rg = std::sqrt(std::abs(s2 * shape_factor(job) / (std::abs(s0) + 1e-20)));
    i0 = (r[1] - r[0]) * s0 * forward_factor(job, power);
}

}  // namespace numerics
