/*
 * Writes a test curve of a homogeneous sphere: a title line, then per point s, an intensity with 1
 * % normal noise and an error of 1 % of the noiseless intensity; the same seed gives the same
 * file.
 */
#include "test_support/sphere_curve.hpp"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <random>

namespace test_support {

void write_sphere_curve(const std::string& path, double radius, int points, unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::ofstream out(path);
    out << "Homogeneous sphere, radius " << radius << "\n" << std::scientific << std::setprecision(7);
    for (int i = 1; i <= points; ++i) {
        // s·radius runs up to 12; with radius 30 and 100 points, s goes from 0.004 to 0.4.
        const double s = 12.0 / radius * i / points;
        const double x = s * radius;
        const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        const double intensity = 1000.0 * amplitude * amplitude;
        out << s << ' ' << intensity * (1.0 + noise(generator)) << ' ' << 0.01 * intensity << '\n';
    }
}

}  // namespace test_support
