#pragma once

#include <span>

// Radius of gyration and forward intensity of a distribution p(r).

namespace numerics {

// Real-space Rg and I(0) of the solution p on the equidistant knots r (at least two, as
// many as p; std::invalid_argument otherwise) for the system type job 0..6, the
// distribution entering as p(r) * r^power. For job 2 (a user-supplied form factor) rg
// and i0 are left as they are.
void rgyri0(int job, int power, std::span<const double> r, std::span<const double> p, double& rg,
            double& i0);

}  // namespace numerics
