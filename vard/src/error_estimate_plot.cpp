/*
 * Draws p(r), multiplied by the problem's imax, against r with the Monte-Carlo error bars, under
 * the plot title, the real-space Rg and I(0) line with their errors, and the s-range label.
 */
#include "error_estimate_plot.hpp"

#include <vector>

#include "graphics/plot.hpp"
#include "numerics/numerical_helpers.hpp"
#include "solution_records.hpp"

namespace vard::detail {

void plot_errors(const SolveContext& context) {
    const SolutionState& state = context.state;
    const std::span<const double> r = context.problem.r;
    std::vector<double> p(state.p.size());
    // The y limits come from these scaled values, and the x limits run from the first to the last
    // r, so the drawn curve fills the viewport; the error bars of state.p_error are passed as they
    // stand.
    for (std::size_t j = 0; j < p.size(); ++j) p[j] = state.p[j] * context.problem.imax;
    const numerics::Extrema p_range = numerics::minmax(p);
    const Viewport& view = context.plots.viewport;
    graphics::opengr(context.plots.screen_terminal, context.plots.printer_terminal);
    graphics::reglim(view.x1, view.y1, view.x2, view.y2, 0, r.front(), r.back(), p_range.min, p_range.max);
    graphics::axes("R", 0.0, 0.0, -1, "P(R)", 0.0, 0.0, -1);
    graphics::wrtext(state.plot_title, 1, 15, 0);
    graphics::wrtext(real_space_line_with_errors(state), 2, 5, 0);
    graphics::gtitle(s_range_label(context), 0);
    graphics::curer(r, p, state.p_error, 0);
    graphics::endgr();
}

}  // namespace vard::detail
