#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "vard5/experimental_setup.hpp"
#include "vard5/system_type.hpp"
#include "vard5/vard_data.hpp"

// Problem objects set up by hand for the engine's tests: curves of a homogeneous sphere with
// relative Gaussian noise, and a job-0 system with point collimation around them.

namespace vard5::testing_support {

// I(s) of a sphere of the given radius, 1 at s = 0.
inline double sphere_intensity(double s, double radius) {
    const double x = s * radius;
    if (x < 1e-6) return 1.0;
    const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
    return amplitude * amplitude;
}

// The sphere's distance distribution up to its diameter, in arbitrary units.
inline double sphere_distribution(double r, double radius) {
    if (r < 0.0 || r > 2.0 * radius) return 0.0;
    const double t = r / radius;
    return r * r * (1.0 - 0.75 * t + t * t * t / 16.0);
}

struct curve {
    std::vector<double> s;
    std::vector<double> intensity;
    std::vector<double> errors;
};

// s = first + step i, i = 0 .. count - 1; intensities scale I(s) with noise of relative
// standard deviation `noise`, which is also the relative error of every point.
inline curve noisy_sphere_curve(double first, double step, int count, double radius,
                                double scale, double noise, unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> deviate(0.0, 1.0);
    curve c;
    for (int i = 0; i < count; ++i) {
        const double s = first + step * i;
        const double exact = scale * sphere_intensity(s, radius);
        c.s.push_back(s);
        c.intensity.push_back(exact * (1.0 + noise * deviate(generator)));
        c.errors.push_back(noise * exact);
    }
    return c;
}

// One dataset of the curve, seen through point collimation.
inline void add_dataset(vard_data& problem, curve c) {
    vard_dataset dataset;
    dataset.s = std::move(c.s);
    dataset.intensity = std::move(c.intensity);
    dataset.errors = std::move(c.errors);
    dataset.scaling_coefficient = 1.0;
    allocate_setup(dataset.setup, point);
    problem.datasets.push_back(std::move(dataset));
}

struct sphere_settings {
    double rmax = 80.0;
    int nr = 41;
    bool force_ends = true;
    double alpha = 0.0;  // 0: searched
    bool error_estimate = false;
};

// System type 0 on [0, rmax], the grid, end conditions, alpha and criteria of the settings;
// the datasets are added by the caller.
inline void set_up_problem(vard_data& problem, const sphere_settings& settings) {
    allocate_system(problem.system, 0);
    problem.system->rmin = 0.0;
    problem.system->rmax = settings.rmax;
    problem.nr = settings.nr;
    problem.force_zero_rmin = settings.force_ends;
    problem.force_zero_rmax = settings.force_ends;
    problem.initial_alpha = settings.alpha;
    problem.estimate_error_flag = settings.error_estimate;
    problem.criteria.init();
}

// The sphere curve of the task: radius 40, s = 0.004 i for i = 1 .. 100, 1 % noise.
inline curve task_sphere_curve(unsigned seed = 5) {
    return noisy_sphere_curve(0.004, 0.004, 100, 40.0, 1000.0, 0.01, seed);
}

}  // namespace vard5::testing_support
