#pragma once

#include <span>
#include <vector>

#include "numerics/solver.hpp"
#include "solution.hpp"

// The solves and scores that the ALPHA search, the final solution and the error estimate share.

namespace vard::detail {

// The second solution of every score is taken at this multiple of ALPHA (1.01 in single
// precision).
inline constexpr double second_alpha_factor = static_cast<double>(1.01f);

// The solver's grid bounds: r(izmin) to r(NR), s(1) to s(1) + srange.
numerics::SolverBounds solver_bounds(const SolveContext& context);

// Solves at alpha in the given mode with the weighted data u into the free knots of p (NR
// values; the fixed ends are left as they are). A status that gives no solution ends the
// program with a clear message: no later step could use what the solver left.
numerics::SolverResult solve_at(SolveContext& context, std::span<const double> u, double alpha,
                                numerics::SolverMode mode, std::span<double> p);

// Solves `count` weighted data vectors at alpha on the factorised problem, each exactly as a
// new-data solve_at would: the vectors interleaved, point i of vector c at u[i * count + c],
// and free knot k of its solution at p[k * count + c] (nf * count values). A status that gives
// no solution ends the program as solve_at does.
void solve_block(SolveContext& context, std::span<const double> u, int count, double alpha, std::span<double> p);

// Solutions of the weighted data at several ALPHA values and at the second alpha (1.01 times)
// of each, solved together, each exactly as its own new-ALPHA solve_at would give it.
struct SolvedPairs {
    std::size_t pairs = 0;
    // Free knot k of solution l at knots[k * 2 pairs + l]; pair i is solutions 2i (ALPHA) and
    // 2i + 1 (the second alpha).
    std::vector<double> knots;
    std::vector<numerics::SolverResult> results;
};
SolvedPairs solve_pairs(SolveContext& context, std::span<const double> alphas);
// Puts pair i's solutions into p and p2; returns the result of the first.
numerics::SolverResult use_pair(SolveContext& context, const SolvedPairs& solved, std::size_t i);

// Solves the weighted data at alpha into p and at the second alpha (1.01 alpha) into p2 together;
// returns the result of the first.
numerics::SolverResult solve_pair(SolveContext& context, double alpha);

// Scores the solutions p and p2 just solved at alpha and 1.01 alpha, with the result of the first:
// DISCRP from its discrepancy, the fitted curve, the other criteria, the estimates and the total,
// which it returns.
double score_solutions(SolveContext& context, const numerics::SolverResult& result);

// Scores the solution p that was just solved at alpha with the given result: the second
// solution at 1.01 alpha into p2, then score_solutions.
double score_solution(SolveContext& context, double alpha, const numerics::SolverResult& result);

// Scores the current solution again with the criteria parameters as they are now (DISCRP and
// the solutions stay); returns the new total.
double rescore_solution(SolveContext& context);

// Solves at alpha and 1.01 alpha (mode 1) and scores the solutions.
double evaluate_alpha(SolveContext& context, double alpha);

}  // namespace vard::detail
