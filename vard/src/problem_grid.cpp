/*
 * Places nr knots at rmin + i * r_step and sets nf by column_count for the end conditions.
 */
#include "problem.hpp"

namespace vard {

void make_real_space_grid(Problem& problem, const numerics::EndConditions& zero) {
    problem.r.resize(static_cast<std::size_t>(problem.nr));
    for (int i = 0; i < problem.nr; ++i) problem.r[i] = problem.rmin + i * problem.r_step;
    problem.nf = numerics::column_count(problem.nr, zero);
}

}  // namespace vard
