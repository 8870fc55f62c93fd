// One run of the modular engine's pipeline, as the modular runvard makes about 40 per data
// file: a 500-point sphere curve, 100 r points with both ends forced, alpha searched; the
// final run of a search adds the Monte-Carlo error estimate. Each timed iteration sets the
// problem object up, runs it and releases it, as a trial of the Dmax search does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "vard5/experimental_setup.hpp"
#include "vard5/system_type.hpp"
#include "vard5/vard_data.hpp"

namespace {

constexpr int points = 500;
constexpr double radius = 40.0;

// A homogeneous sphere of radius 40 on s = 0.0008 i, i = 1 .. 500, with 1 % Gaussian noise.
struct sphere_curve {
    std::vector<double> s, intensity, errors;
    sphere_curve() {
        std::mt19937 generator(7);
        std::normal_distribution<double> deviate(0.0, 1.0);
        for (int i = 1; i <= points; ++i) {
            const double q = 0.0008 * i;
            const double x = q * radius;
            const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
            const double exact = 1000.0 * amplitude * amplitude;
            s.push_back(q);
            intensity.push_back(exact * (1.0 + 0.01 * deviate(generator)));
            errors.push_back(0.01 * exact);
        }
    }
};

void set_up(vard5::vard_data& problem, const sphere_curve& curve, bool error_estimate) {
    vard5::vard_dataset dataset;
    dataset.s = curve.s;
    dataset.intensity = curve.intensity;
    dataset.errors = curve.errors;
    dataset.scaling_coefficient = 1.0;
    vard5::allocate_setup(dataset.setup, vard5::point);
    problem.datasets.push_back(std::move(dataset));
    vard5::allocate_system(problem.system, 0, 0.0, 2.0 * radius);
    problem.nr = 100;
    problem.force_zero_rmin = true;
    problem.force_zero_rmax = true;
    problem.initial_alpha = 0.0;
    problem.estimate_error_flag = error_estimate;
    problem.criteria.init();
}

void run_pipeline(benchmark::State& state, bool error_estimate) {
    const sphere_curve curve;
    vard5::vard_data problem;
    for (auto _ : state) {
        set_up(problem, curve, error_estimate);
        if (problem.run() != 0) state.SkipWithError("the run failed");
        benchmark::DoNotOptimize(problem.p.data());
        problem.release();
    }
}

void BM_PipelineRun(benchmark::State& state) { run_pipeline(state, false); }
BENCHMARK(BM_PipelineRun)->Unit(benchmark::kMillisecond);

void BM_PipelineRunWithErrorEstimate(benchmark::State& state) { run_pipeline(state, true); }
BENCHMARK(BM_PipelineRunWithErrorEstimate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
