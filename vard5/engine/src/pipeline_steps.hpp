#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "regularisation_solver.hpp"
#include "vard5/vard_data.hpp"

// The steps of one run of a problem object, in the order the pipeline takes them.

namespace vard5 {

// What the run needs of its set-up, checked before anything is computed: ok, or the status
// of the first unmet need (run_status.hpp): a dataset already weighted; no system or an r
// range that is not finite or does not rise from rmin >= 0; fewer than 6 r points (the
// criteria) or 2 free ones (the solver); no dataset, one with fewer than two points, with
// arrays of different lengths, values that are not finite, or negative, decreasing or never
// rising s; a dataset without a setup; fewer merged points than free r points, equal first
// merged s, a first spacing too small for the extrapolation towards s = 0, or a curve that
// starts at s = 0 with fewer points than the Guinier line takes from it.
[[nodiscard]] int check_run_preconditions(const vard_data& problem);

// Kernel matrices (kernel_matrices.cpp). Every element K(s_j, r_i) dr r_i^power, one column
// per free r point, the free end columns halved; status becomes aborted when check_abort
// stops the rows, and is otherwise left as it is.
void build_kernel_matrix(vard_data& problem, vard_dataset& dataset, int& status);
// Every dataset in order, not stopping at aborted; returns ok or aborted.
[[nodiscard]] int build_kernel_matrices(vard_data& problem);

// Brings the second and later datasets onto the first one's scale (scaling.cpp). Returns
// zero_dataset for a further dataset whose intensities are all 0, else ok.
[[nodiscard]] int estimate_scaling_coefficients(vard_data& problem);

// Stacks the datasets into the merged arrays and orders them by ascending s (merging.cpp).
void merge_datasets(vard_data& problem);

// Alpha search (alpha_search.cpp).
// The work arrays of the trial solutions, made once per run so that no trial allocates: the
// solution at 1.01 alpha (nr values) and the differences (p(k) - p(k+1)) / dr.
struct trial_workspace {
    std::vector<double> p_shifted;
    std::vector<double> differences;
    explicit trial_workspace(int nr)
        : p_shifted(static_cast<std::size_t>(nr > 0 ? nr : 0)),
          differences(static_cast<std::size_t>(nr > 1 ? nr - 1 : 0)) {}
};
// The highest useful alpha (before the run's factor 1000); sets factorise_weight.
double estimate_highest_alpha(vard_data& problem);
// Solves at alpha and at 1.01 alpha and scores the solution: p, j_reg and criteria.
void solve_at_alpha(vard_data& problem, regularisation_solver& solver, double alpha,
                    trial_workspace& work);
// Scan down from start_alpha by factors of 0.2, then golden section on the total estimate
// (at most 200 steps); p, j_reg and criteria then belong to the last trial, not to the
// returned alpha.
double search_alpha(vard_data& problem, regularisation_solver& solver, double start_alpha,
                    trial_workspace& work);

// Solution results (solution_results.cpp), for a merged curve that meets the run's
// preconditions. Rg and I(0) in reciprocal space (a Guinier line through the model curve
// extrapolated towards 0, or through the first measured points when the curve starts at 0)
// and in real space.
void compute_rg_i0(vard_data& problem);
// I REG at every merged s, and on up to 28 points from 0 when the curve starts more than one
// step away from 0.
void compute_i_reg(vard_data& problem);

// Monte-Carlo errors of p, Rg and I(0) at the chosen alpha (error_estimate.cpp).
void estimate_errors(vard_data& problem, regularisation_solver& solver, double alpha);

}  // namespace vard5
