#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

#include "pipeline_steps.hpp"
#include "point_checks.hpp"
#include "random_seed.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {

namespace {

void build_real_space_grid(vard_data& problem) {
    const auto nr = static_cast<std::size_t>(problem.nr);
    const double rmin = problem.system->rmin;
    problem.dr = (problem.system->rmax - rmin) / (problem.nr - 1);
    problem.r.resize(nr);
    for (std::size_t i = 0; i < nr; ++i) problem.r[i] = rmin + static_cast<double>(i) * problem.dr;
    problem.p.assign(nr, 0.0);
    problem.p_error.assign(nr, 0.0);
}

// Divides every dataset by the norm factor (the first one sets it) and lets its setup make
// the kernel table cover the dataset's s range.
int normalise_and_prepare(vard_data& problem) {
    system_type& system = *problem.system;
    for (vard_dataset& dataset : problem.datasets) {
        if (!system.normalise(dataset.s, dataset.intensity, dataset.errors)) return no_norm_factor;
        // A kind's preparation of the curve may itself give values that are not numbers.
        if (!all_finite(dataset.intensity) || !all_finite(dataset.errors)) return unusable_data;
        try {
            if (!dataset.setup->prepare(system, dataset.s[1] - dataset.s[0], dataset.s.back(),
                                        problem.r.back())) {
                return setup_unusable;
            }
        } catch (const std::length_error&) {
            // s_max r_max beyond any kernel table that memory can hold.
            return setup_unusable;
        }
    }
    return ok;
}

// Brings the results that the run keeps normalised back to absolute intensities.
void to_absolute_scale(vard_data& problem) {
    const double norm = problem.system->norm;
    for (std::vector<double>* array :
         {&problem.j_exp, &problem.j_reg, &problem.errors, &problem.p, &problem.p_error}) {
        for (double& value : *array) value *= norm;
    }
}

// The errors count only when this run estimated them: otherwise they are a former run's.
bool results_finite(const vard_data& problem) {
    const double values[] = {problem.rg_real, problem.i0_real, problem.rg_reciprocal,
                             problem.i0_reciprocal, problem.criteria.total_estimate()};
    if (!all_finite(values) || !all_finite(problem.p)) return false;
    if (!problem.estimate_error_flag) return true;
    const double errors[] = {problem.rg_real_error, problem.i0_real_error};
    return all_finite(errors) && all_finite(problem.p_error);
}

}  // namespace

int vard_data::run_pipeline() {
    try {
        return run_pipeline_steps();
    } catch (const std::bad_alloc&) {
        return out_of_memory;
    }
}

int vard_data::run_pipeline_steps() {
    init_random_seed(initial_seed);
    if (const int status = check_run_preconditions(*this); status != ok) return status;

    build_real_space_grid(*this);
    if (const int status = normalise_and_prepare(*this); status != ok) return status;
    after_prepare();
    before_kernels();
    if (const int status = build_kernel_matrices(*this); status != ok) return status;

    if (const int status = estimate_scaling_coefficients(*this); status != ok) return status;
    for (vard_dataset& dataset : datasets) {
        if (const int status = dataset.prepare_weights(); status != ok) return status;
    }
    merge_datasets(*this);

    highest_alpha = 1000.0 * estimate_highest_alpha(*this);
    // The one factorisation of the run: the search, the final solution and the error
    // estimate only load data and solve.
    regularisation_solver solver;
    if (!solver.factorise(weighted_kernel_matrix, force_zero_rmin, force_zero_rmax, r, s,
                          factorise_weight)) {
        return merged_curve_unusable;
    }
    solver.load_data(weighted_kernel_matrix, weighted_data, highest_alpha);

    trial_workspace work(nr);
    current_alpha = initial_alpha == 0.0 ? search_alpha(*this, solver, highest_alpha, work)
                                         : initial_alpha;
    // The search's last trial was not at the alpha it returns.
    solve_at_alpha(*this, solver, current_alpha, work);
    compute_rg_i0(*this);
    if (estimate_error_flag) estimate_errors(*this, solver, current_alpha);
    compute_i_reg(*this);
    to_absolute_scale(*this);

    if (!results_finite(*this)) return result_not_finite;
    after_solve();
    return ok;
}

}  // namespace vard5
