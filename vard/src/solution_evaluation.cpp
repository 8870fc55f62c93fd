/*
 * Wraps the solver's single, block and multi-ALPHA entry points over the free knots and turns
 * fresh solutions into scores. Any solver status other than solved stops the job with the solver's
 * own status text. solve_pairs solves each ALPHA together with its second alpha in one call,
 * use_pair copies one pair out of that interleaved result into the state's p and p2, and
 * score_solutions then sets DISCRP, the fitted curve ifit and the total. A score is therefore only
 * meaningful right after the pair it reads has been put in place, since p, p2, ifit and the
 * criteria parameters are shared state.
 */
#include "solution_evaluation.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "job_failure.hpp"
#include "numerics/criteria.hpp"
#include "numerics/design_matrix.hpp"

namespace vard::detail {

namespace {

// The part of p that the solver determines: knots izmin .. NR - izmax + 1.
std::span<double> free_knots(const SolveContext& context, std::span<double> p) {
    // izmin counts from 1, so the free knots start at index izmin - 1 and run for nf values; with
    // izmin 2 and nf 5 that is p[1]..p[5]. p must hold at least izmin - 1 + nf values.
    return p.subspan(static_cast<std::size_t>(context.zero.izmin - 1),
                     static_cast<std::size_t>(context.problem.nf));
}

}  // namespace

// The lower r bound is the first free knot r(izmin), not r(1).
numerics::SolverBounds solver_bounds(const SolveContext& context) {
    const std::span<const double> r = context.problem.r;
    // The curve must have at least one point. srange must already be set, because the upper s
    // bound is s1 + srange.
    const double s1 = context.curve.s.front();
    return {r[static_cast<std::size_t>(context.zero.izmin - 1)], r.back(), s1,
            s1 + context.state.srange};
}

numerics::SolverResult solve_at(SolveContext& context, std::span<const double> u, double alpha,
                                numerics::SolverMode mode, std::span<double> p) {
    SolutionState& state = context.state;
    // ptimr fills this through its reference parameter.
    numerics::SolverResult result{0.0, 0.0};
    const numerics::SolverStatus status =
        numerics::ptimr(u, solver_bounds(context), context.problem.nf,
                        static_cast<int>(context.curve.size()), free_knots(context, p), result, alpha,
                        state.workspace, mode, state.q, context.zero);
    if (status != numerics::SolverStatus::solved) {
        detail::fail_job("VARD: the regularised problem has no solution: " +
                         std::string(numerics::solver_status_text(status)));
    }
    return result;
}

// Unlike solve_at, p is passed whole and not cut to the free knots, because the caller's array
// already holds nf * count interleaved values.
void solve_block(SolveContext& context, std::span<const double> u, int count, double alpha, std::span<double> p) {
    const numerics::SolverStatus status =
        numerics::ptimr_block(u, solver_bounds(context), context.problem.nf, static_cast<int>(context.curve.size()),
                              count, p, alpha, context.state.workspace);
    if (status != numerics::SolverStatus::solved) {
        detail::fail_job("VARD: the regularised problem has no solution: " +
                         std::string(numerics::solver_status_text(status)));
    }
}

SolvedPairs solve_pairs(SolveContext& context, std::span<const double> alphas) {
    std::vector<double> both;
    // Alternates each ALPHA with its second alpha: alphas {a, b} give {a, 1.01a, b, 1.01b}, so
    // lane 2i is ALPHA i and lane 2i + 1 is its second alpha.
    for (const double alpha : alphas) {
        both.push_back(alpha);
        both.push_back(alpha * second_alpha_factor);
    }
    SolvedPairs solved;
    solved.pairs = alphas.size();
    // One block of nf knots per lane, and one result per lane.
    solved.knots.resize(static_cast<std::size_t>(context.problem.nf) * both.size());
    solved.results.resize(both.size());
    const numerics::SolverStatus status =
        numerics::ptimr_alphas(solver_bounds(context), context.problem.nf, static_cast<int>(context.curve.size()),
                               both, solved.knots, solved.results, context.state.workspace);
    if (status != numerics::SolverStatus::solved) {
        detail::fail_job("VARD: the regularised problem has no solution: " +
                         std::string(numerics::solver_status_text(status)));
    }
    return solved;
}

numerics::SolverResult use_pair(SolveContext& context, const SolvedPairs& solved, std::size_t i) {
    SolutionState& state = context.state;
    const std::size_t lanes = 2 * solved.pairs;
    const std::span<double> p = free_knots(context, state.p);
    const std::span<double> p2 = free_knots(context, state.p2);
    // The knots are stored lane by lane within each knot. With 2 pairs there are 4 lanes, so knot
    // k of pair 1 is at k*4 + 2 (ALPHA) and k*4 + 3 (second alpha).
    for (std::size_t k = 0; k < p.size(); ++k) {
        p[k] = solved.knots[k * lanes + 2 * i];
        p2[k] = solved.knots[k * lanes + 2 * i + 1];
    }
    // The second alpha's result is not returned; the score uses only the first discrepancy.
    return solved.results[2 * i];
}

numerics::SolverResult solve_pair(SolveContext& context, double alpha) {
    const std::array<double, 1> alphas = {alpha};
    return use_pair(context, solve_pairs(context, alphas), 0);
}

double score_solutions(SolveContext& context, const numerics::SolverResult& result) {
    SolutionState& state = context.state;
    // DISCRP = sqrt(|discrepancy / srange|); a discrepancy of 0.02 over an srange of 0.5 gives
    // sqrt(0.04) = 0.2. The absolute value keeps the root real if the quotient comes out negative.
    context.vardexp.current[numerics::discrp] = std::sqrt(std::abs(result.discrepancy / state.srange));
    // Fills ifit, the fitted curve, from the free knots of p. rescore_solution reads it, so this
    // must come first.
    numerics::pticr3(context.problem.design_matrix, free_knots(context, state.p), state.ifit);
    return rescore_solution(context);
}

double score_solution(SolveContext& context, double alpha, const numerics::SolverResult& result) {
    SolutionState& state = context.state;
    // This second solve reuses the factorisation in new-ALPHA mode, and its own result is
    // discarded.
    solve_at(context, state.weighted_data, alpha * second_alpha_factor, numerics::SolverMode::new_alpha,
             state.p2);
    return score_solutions(context, result);
}

double rescore_solution(SolveContext& context) {
    const SolutionState& state = context.state;
    const std::span<const double> r = context.problem.r;
    // expest fills the current criteria, the estimates and the total from p, p2, the r range, the
    // measured intensity and ifit.
    numerics::expest(state.p, state.p2, r.front(), r.back(), context.curve.intensity, state.ifit, context.vardexp);
    // Each score leaves a row in the output file's ALPHA table.
    const numerics::CriteriaParameters& scores = context.vardexp;
    // A single non-finite value in p, ifit, the current criteria or the estimates stops the job,
    // with the problem given as the cause.
    for (const std::span<const double> values : {std::span<const double>(state.p), std::span<const double>(state.ifit),
                                                 std::span<const double>(scores.current),
                                                 std::span<const double>(scores.estimate)}) {
        require_finite(values, NotFinite::Source::problem,
                       "a solution of the ALPHA search is not finite: the range of sizes or the kernel does not fit "
                       "these data");
    }
    require_finite(scores.total, NotFinite::Source::problem,
                   "a total estimate of the ALPHA search is not a finite number: the range of sizes or the kernel "
                   "does not fit these data");
    return scores.total;
}

// Leaves p and p2 holding the solutions at alpha and 1.01 alpha.
double evaluate_alpha(SolveContext& context, double alpha) {
    return score_solutions(context, solve_pair(context, alpha));
}

}  // namespace vard::detail
