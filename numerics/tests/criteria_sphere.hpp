#pragma once

#include <vector>

namespace numerics::testing_support {

// Distance distribution of a homogeneous sphere of the given radius on nr equidistant
// knots from 0 to its diameter: p(r) = r^2 (1 - 3u/4 + u^3/16), u = r / radius.
inline std::vector<double> sphere_distribution(double radius, int nr) {
    std::vector<double> p(nr);
    for (int i = 0; i < nr; ++i) {
        const double r = 2 * radius * i / (nr - 1);
        const double u = r / radius;
        p[i] = r * r * (1 - 0.75 * u + u * u * u / 16);
    }
    return p;
}

}  // namespace numerics::testing_support
