#include "numerics/bessel.hpp"

#include <cmath>

namespace numerics {

// The standard library defines cyl_bessel_j for x >= 0 only; the symmetries of the
// integer orders extend it to negative arguments.

double bessj0(double x) { return std::cyl_bessel_j(0.0, std::abs(x)); }

double bessj1(double x) {
    const double value = std::cyl_bessel_j(1.0, std::abs(x));
    return x < 0.0 ? -value : value;
}

}  // namespace numerics
