#include <array>
#include <cmath>
#include <cstddef>

#include "pipeline_steps.hpp"
#include "vard5/bracket_search.hpp"

namespace vard5 {

namespace {

// The stabiliser weight is capped here, and the highest alpha kept between the
// single-precision numbers nearest to 1e-15 and 1e30.
constexpr double largest_factorise_weight = 1e10;
constexpr double highest_alpha_ceiling = 1.0000000150474662e30;
constexpr double highest_alpha_floor = 1.0000000036274937e-15;

constexpr std::size_t scan_steps = 31;
constexpr double scan_factor = 0.2;
constexpr double refine_tolerance = 0.002;
// Far more steps than any bracket of the scan needs (the widest spans 0.2^-30 and shrinks by
// 0.618 per step, some 115 steps); the limit stops a bracket whose lower end is 0 and whose
// best total lies there, which would otherwise shrink towards 0 until it underflowed.
constexpr int refine_step_limit = 200;

// Walks down from the start alpha by factors of 0.2 until a solution is vetoed (total 0),
// and brackets the best total by the best-scoring alphas below and above it. Entries that
// the scan does not reach take part with alpha 0 and total 0.
search_bracket scan_alpha(vard_data& problem, regularisation_solver& solver, double start,
                          trial_workspace& work) {
    std::array<double, scan_steps> alphas{};
    std::array<double, scan_steps> totals{};
    double alpha = start;
    for (std::size_t k = 0; k < scan_steps; ++k) {
        solve_at_alpha(problem, solver, alpha, work);
        alphas[k] = alpha;
        totals[k] = problem.criteria.total_estimate();
        alpha *= scan_factor;
        if (totals[k] == 0.0) break;
    }
    return bracket_best(alphas, totals);
}

}  // namespace

double estimate_highest_alpha(vard_data& problem) {
    double weight = 1000.0 * problem.r.back() * problem.r.back();
    if (std::isnan(weight) || weight > largest_factorise_weight) weight = largest_factorise_weight;
    problem.factorise_weight = weight;

    const int free_points = problem.free_point_count();
    const double squares = problem.weighted_kernel_matrix.leftCols(free_points).squaredNorm();
    const double h = problem.dr * problem.dr * squares / (free_points * weight);
    if (h > highest_alpha_ceiling) return highest_alpha_ceiling;
    if (std::isnan(h)) return h;
    return h > highest_alpha_floor ? h : highest_alpha_floor;
}

void solve_at_alpha(vard_data& problem, regularisation_solver& solver, double alpha,
                    trial_workspace& work) {
    solver.solve(problem.weighted_kernel_matrix, 1.01 * alpha, work.p_shifted);
    const regularisation_solver::discrepancy fit =
        solver.solve(problem.weighted_kernel_matrix, alpha, problem.p);
    solver.apply(problem.kernel_matrix, problem.p, problem.j_reg);
    for (std::size_t k = 0; k + 1 < problem.p.size(); ++k) {
        work.differences[k] = (problem.p[k] - problem.p[k + 1]) / problem.dr;
    }
    problem.criteria.evaluate(problem.s, problem.j_exp, problem.j_reg, fit.variable_part,
                              problem.r, problem.p, work.p_shifted, work.differences);
}

double search_alpha(vard_data& problem, regularisation_solver& solver, double start_alpha,
                    trial_workspace& work) {
    const search_bracket bracket = scan_alpha(problem, solver, start_alpha, work);
    return golden_section(bracket, refine_tolerance, refine_step_limit, [&](double alpha) {
        solve_at_alpha(problem, solver, alpha, work);
        return problem.criteria.total_estimate();
    });
}

}  // namespace vard5
