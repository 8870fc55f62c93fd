// The regularised solver on a measured-like curve: the homogeneous sphere of radius 50 with
// 1 % noise plus a floor, weighted and solved the way the engine does it, must give back its
// distance distribution, radius of gyration and forward intensity.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "kernel_test_tables.hpp"
#include "numerics/design_matrix.hpp"
#include "numerics/numerical_helpers.hpp"
#include "numerics/rg_i0.hpp"
#include "numerics/solver.hpp"
#include "numerics/weighting.hpp"

namespace numerics {
namespace {

constexpr double radius = 50.0;
constexpr double dmax = 2 * radius;
constexpr int knot_count = 101;
constexpr int point_count = 200;
constexpr double smin = 0.005;
constexpr double smax = 0.3;

double sphere_p(double r) {
    const double u = r / radius;
    return r * r * (1 - 0.75 * u + u * u * u / 16);
}

double sphere_i0() { return 4 * std::numbers::pi * std::pow(radius, 3) / 3; }

double sphere_intensity(double s) {
    const double x = s * radius;
    const double amplitude = 3 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
    return sphere_i0() * amplitude * amplitude;
}

// The engine's weights for one run of equally or unequally spaced points: the square root of
// the point's share of the s range over its standard deviation.
std::vector<double> engine_weights(const std::vector<double>& s, const std::vector<double>& err) {
    const std::size_t last = s.size() - 1;
    const double h = (s[last] - s[0]) / static_cast<double>(last);
    std::vector<double> w(s.size());
    w[0] = std::sqrt((s[1] - s[0]) * 0.5 / h) / err[0];
    for (std::size_t i = 1; i < last; ++i)
        w[i] = std::sqrt((s[i + 1] - s[i - 1]) * 0.5 / h) / err[i];
    w[last] = std::sqrt((s[last] - s[last - 1]) * 0.5 / h) / err[last];
    return w;
}

TEST(SolverSphere, RecoversTheDistributionRgAndI0FromNoisyData) {
    std::vector<double> r(knot_count);
    for (int k = 0; k < knot_count; ++k) r[k] = k * dmax / (knot_count - 1);
    std::vector<double> s(point_count);
    std::vector<double> intensity(point_count);
    std::vector<double> err(point_count);
    std::mt19937 generator(20240611);
    std::normal_distribution<double> deviate(0.0, 1.0);
    const double floor = 1e-4 * sphere_i0();
    for (int i = 0; i < point_count; ++i) {
        s[i] = smin + i * (smax - smin) / (point_count - 1);
        const double exact = sphere_intensity(s[i]);
        err[i] = 0.01 * exact + floor;
        intensity[i] = exact + err[i] * deviate(generator);
    }
    // Intensities and errors divided by the largest intensity, as the engine solves them.
    const double imax = *std::max_element(intensity.begin(), intensity.end());
    for (int i = 0; i < point_count; ++i) {
        intensity[i] /= imax;
        err[i] /= imax;
    }

    // p(0) = p(dmax) = 0 imposed: the columns are the knots 1 .. 99.
    const EndConditions zero{2, 2};
    const int n = column_count(knot_count, zero);
    const BasisFunctionTable form = test::make_table(
        [](double x) { return static_cast<double>(12.5664f) * sinxx(x); }, smax * dmax);
    std::vector<double> a(static_cast<std::size_t>(point_count) * n);
    pticrk(a, std::span<const double>(r).subspan(1), s, n, point_count, 1, form, zero);

    SolverWorkspace workspace(solver_workspace_length(n, point_count));
    std::vector<double> uw(point_count);
    ptic10(a, workspace.writable(), engine_weights(s, err), n, point_count, intensity, uw);
    const double q = std::min(1e10, 1000 * dmax * dmax);
    // A good ALPHA for this curve, some 4000 times below the highest one (about 16000).
    const double alpha = 4.0;
    ASSERT_GT(alfa1(n, point_count, q, r[1] - r[0], workspace.view()), 1000 * alpha);

    std::vector<double> p(n);
    SolverResult result{};
    const SolverBounds bounds{r[1], r[knot_count - 1], s.front(), s.back()};
    const SolverStatus status =
        ptimr(uw, bounds, n, point_count, p, result, alpha, workspace, SolverMode::full, q, zero);
    ASSERT_EQ(status, SolverStatus::solved) << solver_status_text(status);

    std::vector<double> distribution(knot_count, 0.0);
    for (int j = 0; j < n; ++j) distribution[j + 1] = p[j] * imax;
    double rg = 0.0;
    double i0 = 0.0;
    rgyri0(0, 0, r, distribution, rg, i0);
    EXPECT_NEAR(rg, std::sqrt(0.6) * radius, 0.01 * std::sqrt(0.6) * radius);
    EXPECT_NEAR(i0, sphere_i0(), 0.02 * sphere_i0());

    double error = 0.0;
    double norm = 0.0;
    for (int k = 0; k < knot_count; ++k) {
        const double exact = sphere_p(r[k]);
        error += (distribution[k] - exact) * (distribution[k] - exact);
        norm += exact * exact;
    }
    EXPECT_LT(std::sqrt(error / norm), 0.05);
}

}  // namespace
}  // namespace numerics
