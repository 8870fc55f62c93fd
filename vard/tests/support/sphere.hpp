#pragma once

#include <cmath>
#include <numbers>

// The homogeneous sphere, the tests' measured-looking particle: its distance distribution and
// its scattering curve, whose forward intensity is the volume 4 pi R^3 / 3.

namespace vard::testing_support {

inline double sphere_p(double radius, double r) {
    if (r < 0.0 || r > 2.0 * radius) return 0.0;
    const double u = r / radius;
    return r * r * (1.0 - 0.75 * u + u * u * u / 16.0);
}

inline double sphere_amplitude(double x) {
    return x < 1e-6 ? 1.0 : 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
}

inline double sphere_intensity(double radius, double s) {
    const double a = sphere_amplitude(s * radius);
    return 4.0 * std::numbers::pi * radius * radius * radius / 3.0 * a * a;
}

}  // namespace vard::testing_support
