#include "solution.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "alpha_search.hpp"
#include "engine_console.hpp"
#include "job_failure.hpp"
#include "numerics/design_matrix.hpp"
#include "numerics/numerical_helpers.hpp"
#include "numerics/rg_i0.hpp"
#include "results_menu.hpp"
#include "solution_evaluation.hpp"
#include "solution_records.hpp"

// The final solution at the chosen ALPHA: its fitted and unsmeared curves, the Guinier
// extrapolation towards s = 0 and the radii of gyration and forward intensities of both
// spaces; then the menu, and on acceptance the final results.

namespace vard {

namespace {

// Keeps the logarithm of a zero intensity finite.
constexpr double tiny_intensity = 1e-20;
// ln 10 as the single-precision constant the plotted logarithms are divided by.
constexpr double ln10 = static_cast<double>(2.303f);
constexpr int max_extrapolated_points = 28;

// Reciprocal-space Rg and I(0) from a straight line through ln I against s^2 near s = 0.
void extrapolate(SolveContext& context) {
    const Problem& problem = context.problem;
    const Curve& curve = context.curve;
    SolutionState& state = context.state;
    state.ireg.assign(curve.size(), 0.0);
    numerics::desmi(problem.r, state.p, curve.s, state.ireg, context.form);

    state.extrapolation = extrapolation_grid(curve.s[0], curve.size() > 1 ? curve.s[1] : curve.s[0]);
    const ExtrapolationGrid& grid = state.extrapolation;
    std::vector<double> extrapolated(grid.s.size());
    numerics::desmi(problem.r, state.p, grid.s, extrapolated, context.form);
    std::vector<double> ln_intensity(grid.s.size());
    for (std::size_t k = 0; k < grid.s.size(); ++k) {
        ln_intensity[k] = std::log(std::abs(extrapolated[k] * problem.imax) + tiny_intensity);
    }
    const numerics::Line line =
        numerics::alin(guinier_fit_points(grid, problem.r.back()), 0, grid.s2, ln_intensity);
    // Spheres and other bodies: Rg^2 / 3 is the slope; rods' cross-sections 2, flat particles 1.
    const double dimension_factor = problem.job == 4 ? 2.0 : problem.job == 3 ? 1.0 : 3.0;
    state.rg_reciprocal = std::sqrt(dimension_factor * std::abs(line.slope));
    state.i0_reciprocal = std::exp(line.intercept);
    state.lg_extrapolated.resize(ln_intensity.size());
    for (std::size_t k = 0; k < ln_intensity.size(); ++k) state.lg_extrapolated[k] = ln_intensity[k] / ln10;
}

// Real-space Rg and I(0) of p(r); JOB 2 has none and keeps 0.
void real_space_values(SolveContext& context) {
    const Problem& problem = context.problem;
    SolutionState& state = context.state;
    state.rg_real = 0.0;
    state.i0_real = 0.0;
    numerics::rgyri0(problem.job, context.form.ipow, problem.r, state.p, state.rg_real, state.i0_real);
    state.i0_real *= problem.imax * shell_factor(problem);
}

// Everything the final results write, in the units they are written in.
void require_finite_results(const SolveContext& context) {
    const SolutionState& state = context.state;
    const double imax = context.problem.imax;
    const auto require = [](double value) {
        detail::require_finite(value, detail::NotFinite::Source::results,
                               "the final results are not finite numbers: the data or the range of sizes lie beyond "
                               "the range of the computation");
    };
    for (const std::vector<double>* values : {&state.p, &state.ifit, &state.ireg}) {
        for (const double value : *values) require(value * imax);
    }
    // The logarithms of the extrapolated intensities are finite when those intensities are.
    for (const double value : state.lg_extrapolated) require(value);
    for (const double value : {state.alpha, state.rg_reciprocal, state.i0_reciprocal, state.rg_real, state.i0_real}) {
        require(value);
    }
}

// The solve at ALPHA and everything reported about it; its row closes the ALPHA table.
void final_solve(SolveContext& context) {
    SolutionState& state = context.state;
    detail::score_solutions(context, detail::solve_pair(context, state.alpha));
    detail::show_alpha_table_row(state.alpha, context.vardexp);
    detail::write_alpha_table_row(state.alpha, context.vardexp);
    detail::write_alpha_table_end();
    extrapolate(context);
    real_space_values(context);
    require_finite_results(context);
}

void accept_solution(SolveContext& context) {
    SolutionState& state = context.state;
    detail::console_record("(' Evaluating the final solution. Please wait ... ')");
    detail::write_final_results(context);
    detail::write_fit_table(context);
    state.p_error.assign(context.problem.r.size(), 0.0);
    state.rg_error = 0.0;
    state.i0_error = 0.0;
}

}  // namespace

double shell_factor(const Problem& problem) {
    const double t = problem.rad56;
    if (problem.job != 6 || t == 0.0) return 1.0;
    const double f = 2.0 * t * (t * t + 3.0);
    return f * f;
}

ExtrapolationGrid extrapolation_grid(double s1, double s2) {
    double spacing = s2 - s1;
    if (!(spacing > 0.0)) spacing = 1e-4;
    const double ratio = s1 / spacing + static_cast<double>(0.1f);
    ExtrapolationGrid grid;
    grid.count = ratio >= max_extrapolated_points ? max_extrapolated_points : ratio >= 1.0 ? static_cast<int>(ratio) : 1;
    grid.h = s1 / grid.count;
    if (grid.h < 1e-4) grid.h = spacing;
    for (int k = 0; k < grid.count + 3; ++k) {
        const double s = k * grid.h;
        grid.s.push_back(s);
        grid.s2.push_back(s * s);
    }
    return grid;
}

int guinier_fit_points(const ExtrapolationGrid& grid, double rmax) {
    const double points = 2.0 / (rmax * grid.h) + 1.0;
    const int most = grid.count + 3;
    if (!(points >= 3.0)) return 3;
    if (points >= most) return most;
    return static_cast<int>(points);
}

int quality_class(double total) {
    if (total > 0.9) return 5;
    if (total > 0.75) return 4;
    if (total > 0.5) return 3;
    if (total > 0.3) return 2;
    return 1;
}

const std::string& quality_word(double total) {
    static const std::array<std::string, 5> estim = {"    A BAD     ", " A SUSPICIOUS ", " A REASONABLE ",
                                                     "   A GOOD     ", " AN EXCELLENT "};
    return estim[static_cast<std::size_t>(quality_class(total) - 1)];
}

void settle_solution(SolveContext& context) {
    SolutionState& state = context.state;
    for (;;) {
        final_solve(context);
        if (!state.results_dialogue) break;
        const detail::MenuOutcome outcome = detail::results_dialogue(context);
        if (outcome == detail::MenuOutcome::accepted) break;
        if (outcome == detail::MenuOutcome::new_alpha) {
            detail::write_alpha_table_header();
        } else {
            refine_alpha(context);
        }
    }
    accept_solution(context);
}

}  // namespace vard
