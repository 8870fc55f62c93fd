#pragma once

#include <string>
#include <vector>

#include "tolmar/guinier.hpp"

namespace tolmar_test {

// The scattering curve of a homogeneous sphere of radius `radius`,
// I(s) = i0·(3(sin x − x cos x)/x³)² with x = s·radius, at `points` values of s spread evenly up to
// s·radius = `x_max`, with 1 % Gaussian noise from the fixed seed and errors of 1 %.
std::vector<tolmar::GuinierPoint> sphere_curve(double radius, double i0, int points = 200, double x_max = 8.0,
                                               unsigned seed = 20261214);

// Writes points as a data file: a title line, then "s I σ" per line.
void write_curve(const std::string& path, const std::vector<tolmar::GuinierPoint>& points);

}  // namespace tolmar_test
