#pragma once

#include <span>

#include "vard5/regularisation_solver.hpp"
#include "vard5/vard_data.hpp"

// The steps of one run of a problem object, in the order the pipeline takes them.

namespace vard5 {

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
double estimate_highest_alpha(vard_data& problem);
void solve_at_alpha(vard_data& problem, regularisation_solver& solver, double alpha);
double search_alpha(vard_data& problem, regularisation_solver& solver, double start_alpha);

// Solution results (solution_results.cpp).
void compute_rg_i0(vard_data& problem);
void compute_i_reg(vard_data& problem);

// Monte-Carlo errors of p, Rg and I(0) at the chosen alpha (error_estimate.cpp).
void estimate_errors(vard_data& problem, regularisation_solver& solver, double alpha);

}  // namespace vard5
