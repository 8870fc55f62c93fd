// The regularised solver at the interactive engine's largest problem, 512 points by 256
// knots: the full call (once per job), a new-ALPHA call (every trial of the ALPHA search)
// and a new-data call (every noisy copy of the error estimate).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/solver.hpp"

namespace {

using namespace numerics;

constexpr int points = 512;
constexpr int knots = 256;
constexpr double q = 1e7;
const SolverBounds bounds{1.0, 256.0, 0.005, 0.5};
const EndConditions zero{2, 1};

// A smooth kernel of sin(x)/x type, weighted to order 1, and a decaying curve.
struct Problem {
    std::vector<double> a = std::vector<double>(static_cast<std::size_t>(points) * knots);
    std::vector<double> u = std::vector<double>(points);
    std::vector<double> noisy = std::vector<double>(points);
    std::vector<double> p = std::vector<double>(knots);
    SolverWorkspace workspace{solver_workspace_length(knots, points)};
    SolverResult result{};

    Problem() {
        for (int j = 0; j < knots; ++j) {
            for (int i = 0; i < points; ++i) {
                const double x = (0.005 + i * 0.495 / (points - 1)) * (j + 1) + 1e-9;
                a[i + static_cast<std::size_t>(j) * points] = std::sin(x) / x;
            }
        }
        for (int i = 0; i < points; ++i) {
            u[i] = std::exp(-0.01 * i);
            noisy[i] = u[i] * (1 + 0.01 * std::sin(37.0 * i));
        }
    }

    SolverStatus full(double alpha) {
        std::copy(a.begin(), a.end(), workspace.writable().begin());
        return ptimr(u, bounds, knots, points, p, result, alpha, workspace, SolverMode::full, q,
                     zero);
    }
};

// Includes copying the weighted matrix back into the workspace, which the reduction
// overwrites (a small part: n*m copies against some 4 n^2 m operations).
void BM_FullCall(benchmark::State& state) {
    Problem problem;
    for (auto _ : state) {
        if (problem.full(1.0) != SolverStatus::solved) state.SkipWithError("no solution");
        benchmark::DoNotOptimize(problem.p.data());
    }
}
BENCHMARK(BM_FullCall)->Unit(benchmark::kMillisecond);

void BM_NewAlphaCall(benchmark::State& state) {
    Problem problem;
    if (problem.full(1.0) != SolverStatus::solved) state.SkipWithError("no solution");
    double alpha = 1.0;
    for (auto _ : state) {
        alpha = alpha < 1e-20 ? 1.0 : alpha * 0.2;
        if (ptimr({}, bounds, knots, points, problem.p, problem.result, alpha, problem.workspace,
                  SolverMode::new_alpha, q, zero) != SolverStatus::solved) {
            state.SkipWithError("no solution");
        }
        benchmark::DoNotOptimize(problem.p.data());
    }
}
BENCHMARK(BM_NewAlphaCall)->Unit(benchmark::kMicrosecond);

void BM_NewDataCall(benchmark::State& state) {
    Problem problem;
    if (problem.full(1.0) != SolverStatus::solved) state.SkipWithError("no solution");
    for (auto _ : state) {
        if (ptimr(problem.noisy, bounds, knots, points, problem.p, problem.result, 1.0,
                  problem.workspace, SolverMode::new_data, q, zero) != SolverStatus::solved) {
            state.SkipWithError("no solution");
        }
        benchmark::DoNotOptimize(problem.p.data());
    }
}
BENCHMARK(BM_NewDataCall)->Unit(benchmark::kMicrosecond);

}  // namespace
