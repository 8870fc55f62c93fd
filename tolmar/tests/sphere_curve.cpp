#include "sphere_curve.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace tolmar_test {

namespace {

// Standard normal deviates by the Box–Muller transform over std::mt19937, whose sequence the
// language fixes, so that the curves (and the results pinned on them) do not depend on the
// standard library's own normal distribution.
class NormalNoise {
public:
    explicit NormalNoise(unsigned seed) : generator_(seed) {}
    double next() {
        const double u1 = (static_cast<double>(generator_()) + 0.5) / 4294967296.0;
        const double u2 = (static_cast<double>(generator_()) + 0.5) / 4294967296.0;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

private:
    std::mt19937 generator_;
};

}  // namespace

std::vector<tolmar::GuinierPoint> sphere_curve(double radius, double i0, int points, double x_max, unsigned seed) {
    NormalNoise noise(seed);
    std::vector<tolmar::GuinierPoint> curve;
    for (int k = 1; k <= points; ++k) {
        const double x = x_max * k / points;
        const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        const double intensity = i0 * amplitude * amplitude;
        curve.push_back({x / radius, intensity * (1.0 + 0.01 * noise.next()), 0.01 * intensity, k});
    }
    return curve;
}

void write_curve(const std::string& path, const std::vector<tolmar::GuinierPoint>& points) {
    std::ofstream out(path);
    out << "Test curve\n";
    char line[100];
    for (const tolmar::GuinierPoint& p : points) {
        std::snprintf(line, sizeof line, "%.9e %.9e %.9e\n", p.x, p.y, p.e);
        out << line;
    }
}

}  // namespace tolmar_test
