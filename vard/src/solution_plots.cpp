/*
 * Draws the reciprocal-space plot and then the real-space plot. Both are opened on the same
 * terminals and viewport and headed with the state's plot title. Every value was solved divided by
 * Imax, so each one is multiplied back by Imax before its range is taken or it is drawn. The
 * reciprocal plot draws the unsmeared curve, the fitted curve and the data separately for each
 * run, plus the extrapolated line below the first s.
 */
#include "solution_plots.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "numerics/numerical_helpers.hpp"
#include "solution_records.hpp"
#include "util/prompts.hpp"

namespace vard::detail {

namespace {

// Keeps the logarithm finite at zero intensity: a value of 0 plots at -20.
constexpr double tiny_intensity = 1e-20;

std::vector<double> lg_scaled(std::span<const double> values, double imax) {
    std::vector<double> lg(values.size());
    // The absolute value lets negative intensities still be plotted. A value of 0.5 with imax 200
    // gives log10(100 + 1e-20), which is 2.
    for (std::size_t i = 0; i < values.size(); ++i) lg[i] = std::log10(std::abs(values[i] * imax) + tiny_intensity);
    return lg;
}

template <typename T>
std::span<const T> part(const std::vector<T>& values, std::size_t first, std::size_t last) {
    // Takes the half-open range [first, last); it requires first <= last <= values.size().
    return std::span<const T>(values).subspan(first, last - first);
}

void open_plot(const SolveContext& context, double xmin, double xmax, double ymin, double ymax,
               std::string_view x_label, std::string_view y_label) {
    const Viewport& view = context.plots.viewport;
    graphics::opengr(context.plots.screen_terminal, context.plots.printer_terminal);
    graphics::reglim(view.x1, view.y1, view.x2, view.y2, 0, xmin, xmax, ymin, ymax);
    graphics::axes(x_label, 0.0, 0.0, -1, y_label, 0.0, 0.0, -1);
    graphics::wrtext(context.state.plot_title, 1, 15, 0);
}

void reciprocal_space_plot(SolveContext& context) {
    const SolutionState& state = context.state;
    const Curve& curve = context.curve;
    const double imax = context.problem.imax;
    const std::vector<double> lg_ireg = lg_scaled(state.ireg, imax);
    const std::vector<double> lg_jreg = lg_scaled(state.ifit, imax);
    const std::vector<double> lg_jexp = lg_scaled(curve.intensity, imax);

    const numerics::Extrema s_range = numerics::minmax(curve.s);
    // The s axis starts at 0 or lower, so the extrapolated points below the first measured s fall
    // inside the plot.
    double xmin = std::min(s_range.min, 0.0);
    double xmax = s_range.max;
    const numerics::Extrema lg_range = numerics::minmax(lg_ireg);
    double ymin = lg_range.min;
    // The first extrapolated lg value also raises the upper limit when it is higher than the
    // unsmeared curve.
    double ymax = std::max(lg_range.max, state.lg_extrapolated.front());
    // With answer 'R' the computed limits are offered as defaults and the user may overwrite them.
    if (state.plot_answer == 'R') {
        util::askdnum2("Type     S min,     S max ", xmin, xmax);
        util::askdnum2("Type (lgI) min, (lgI) max ", ymin, ymax);
    }

    const std::span<const double> r = context.problem.r;
    open_plot(context, xmin, xmax, ymin, ymax, "s", "lg J");
    graphics::gtitle(record_text(80,
                                 "('ALPHA: ',E10.3, '  Rmin = ',F7.2,                                "
                                 "' Rmax = ', F7.2, '  TOTAL: ',F5.3 )",
                                 {state.alpha, r.front(), r.back(), context.vardexp.total}),
                     0);
    graphics::wrtext(reciprocal_space_line(state), 2, 5, 0);
    // Draws count + 1 extrapolation points, one more than the fit table writes.
    const std::size_t line_points = static_cast<std::size_t>(state.extrapolation.count + 1);
    graphics::curve(part(state.extrapolation.s, 0, line_points), part(state.lg_extrapolated, 0, line_points), " ",
                    0);
    // Run 1 covers [0, n1) and run 2 covers [n1, size); an empty second run is skipped. The data
    // of run 1 are marked "c" and those of run 2 "r".
    const std::size_t bounds[] = {0, curve.n1, curve.size()};
    for (int run = 0; run < 2; ++run) {
        const std::size_t first = bounds[run];
        const std::size_t last = bounds[run + 1];
        if (first == last) continue;
        const std::span<const double> s = part(curve.s, first, last);
        graphics::curve(s, part(lg_ireg, first, last), " ", 0);
        graphics::curve(s, part(lg_jreg, first, last), " ", 0);
        graphics::curve(s, part(lg_jexp, first, last), run == 0 ? "c" : "r", -1);
    }
    graphics::endgr();
}

void real_space_plot(const SolveContext& context) {
    const SolutionState& state = context.state;
    const std::span<const double> r = context.problem.r;
    std::vector<double> p(state.p.size());
    // The range is taken after scaling, so the axis is in output units.
    for (std::size_t j = 0; j < p.size(); ++j) p[j] = state.p[j] * context.problem.imax;
    const numerics::Extrema p_range = numerics::minmax(p);
    open_plot(context, r.front(), r.back(), p_range.min, p_range.max, "R", "P(R)");
    graphics::gtitle(s_range_label(context), 0);
    graphics::wrtext(real_space_line(state), 2, 5, 0);
    graphics::curve(r, p, "c", 1);
    graphics::endgr();
}

}  // namespace

void draw_result_plots(SolveContext& context) {
    reciprocal_space_plot(context);
    real_space_plot(context);
}

}  // namespace vard::detail
