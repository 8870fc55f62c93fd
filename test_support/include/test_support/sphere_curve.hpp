#pragma once

#include <string>

// The data file of a measured-looking curve for the whole-program tests of the runvards.

namespace test_support {

// Writes the scattering curve of a homogeneous sphere of radius r: a title line, then "s I error"
// per point, `points` values of s spread evenly up to s r = 12, intensities 1000 (3 (sin x -
// x cos x) / x^3)^2 with 1 % Gaussian noise from the fixed seed, errors 1 % of the exact intensity.
// Its radius of gyration is sqrt(3/5) r and its largest distance 2 r.
void write_sphere_curve(const std::string& path, double radius, int points = 300, unsigned seed = 20261214);

}  // namespace test_support
