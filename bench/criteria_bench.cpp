// Scoring of one solution by the perceptual criteria at 256 knots and 512 data points, in
// the interactive build's form: the ALPHA search pays it once per trial ALPHA, next to two
// cheap solves. The end-slope term of the batch build is timed on its own.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numerics/criteria.hpp"

namespace {

using namespace numerics;

constexpr int knots = 256;
constexpr int points = 512;
constexpr double rmax = 100.0;

struct Solution {
    std::vector<double> p = std::vector<double>(knots);
    std::vector<double> pref = std::vector<double>(knots);
    std::vector<double> intensity = std::vector<double>(points);
    std::vector<double> ifit = std::vector<double>(points);

    // A sphere's p(r) with a small ripple, its neighbour at 1.01 ALPHA and a fit whose
    // residuals change sign irregularly.
    Solution() {
        for (int i = 0; i < knots; ++i) {
            const double u = 2.0 * i / (knots - 1);
            p[i] = u * u * (1 - 0.75 * u + u * u * u / 16) + 0.01 * std::sin(40 * u);
            pref[i] = 1.001 * p[i];
        }
        for (int j = 0; j < points; ++j) {
            intensity[j] = std::exp(-0.01 * j);
            ifit[j] = intensity[j] * (1 + 0.01 * std::sin(1.7 * j * j));
        }
    }
};

void BM_Expest(benchmark::State& state) {
    const Solution solution;
    CriteriaParameters vardexp = initial_criteria_parameters();
    vardexp.current[discrp] = 0.7;
    for (auto _ : state) {
        expest(solution.p, solution.pref, 0.0, rmax, solution.intensity, solution.ifit, vardexp);
        benchmark::DoNotOptimize(vardexp.total);
    }
}
BENCHMARK(BM_Expest)->Unit(benchmark::kMicrosecond);

void BM_EndSlope(benchmark::State& state) {
    const Solution solution;
    for (auto _ : state) {
        benchmark::DoNotOptimize(end_slope(solution.p, 0.0, rmax));
    }
}
BENCHMARK(BM_EndSlope)->Unit(benchmark::kMicrosecond);

}  // namespace
