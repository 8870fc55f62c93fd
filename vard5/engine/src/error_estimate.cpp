#include <cmath>
#include <cstddef>
#include <vector>

#include "pipeline_steps.hpp"
#include "random_seed.hpp"

namespace vard5 {

namespace {

constexpr int trial_count = 100;

}  // namespace

void estimate_errors(vard_data& problem, regularisation_solver& solver, double alpha) {
    const std::size_t n = problem.s.size();
    const std::size_t nr = problem.p.size();
    // Work arrays of all trials, made once.
    std::vector<double> uniform(n);
    std::vector<double> noisy_data(n);
    std::vector<double> trial(nr);
    std::vector<double> squares(nr, 0.0);
    double rg_squares = 0.0;
    double i0_squares = 0.0;

    for (int t = 0; t < trial_count; ++t) {
        // Uniform noise in [-2 sigma, 2 sigma) on every measured point.
        random_uniform(uniform);
        for (std::size_t i = 0; i < n; ++i) {
            const double sigma = problem.errors[i];
            const double noise = 4.0 * uniform[i] * sigma - 2.0 * sigma;
            noisy_data[i] = (problem.j_exp[i] + noise) * problem.weights[i];
        }
        // The factorisation of the run serves every trial: only the data change.
        solver.load_data(problem.weighted_kernel_matrix, noisy_data, alpha);
        solver.solve(problem.weighted_kernel_matrix, alpha, trial);
        for (std::size_t j = 0; j < nr; ++j) {
            const double deviation = problem.p[j] - trial[j];
            squares[j] += deviation * deviation;
        }
        const rg_i0 result = problem.system->real_space_rg(problem.r, trial);
        rg_squares += (problem.rg_real - result.rg) * (problem.rg_real - result.rg);
        i0_squares += (problem.i0_real - result.i0) * (problem.i0_real - result.i0);
    }

    // Deviations from the stored solution, not from the trials' mean, over the trial count.
    for (std::size_t j = 0; j < nr; ++j) {
        problem.p_error[j] = std::sqrt(squares[j] / trial_count);
    }
    problem.rg_real_error = std::sqrt(rg_squares / trial_count);
    problem.i0_real_error = std::sqrt(i0_squares / trial_count);
}

}  // namespace vard5
