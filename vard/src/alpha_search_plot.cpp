/*
 * Draws the ALPHA plot through the graphics library. The constructor opens it and sets the region
 * and axes. title and point draw only while open_ is true, and close shows the plot and clears
 * open_, after which every call does nothing.
 */
#include "alpha_search_plot.hpp"

#include <array>
#include <cmath>

#include "graphics/plot.hpp"

namespace vard::detail {

AlphaPlot::AlphaPlot(const PlotSetup& plots, double alpha0) : open_(true) {
    const double top = std::log10(alpha0);
    graphics::opengr(plots.screen_terminal, plots.printer_terminal);
    // The x range covers the 21 decades below lg(alpha0) and the total runs from 0 to 1; alpha0 =
    // 1e-2 gives x from -23 to -2.
    graphics::reglim(0.15, 0.15, 0.65, 0.65, -1, top - 21.0, top, 0.0, 1.0);
    graphics::axes("lg(ALPHA)", 0.0, 0.0, -1, "Total", 0.0, 0.0, -1);
}

void AlphaPlot::title(std::string_view text, int mode) const {
    if (open_) graphics::gtitle(text, mode);
}

void AlphaPlot::point(double alpha, double total, int style, std::string_view marker) const {
    if (!open_) return;
    // One-element arrays make curve draw a single marker.
    const std::array<double, 1> x{std::log10(alpha)};
    const std::array<double, 1> y{total};
    graphics::grpen(-1, style);
    graphics::curve(x, y, marker, 1);
}

void AlphaPlot::close(std::string_view text, int mode) {
    if (!open_) return;
    graphics::gtitle(text, mode);
    graphics::grshow(0);
    graphics::endgr();
    open_ = false;
}

}  // namespace vard::detail
