/*
 * Writes a plot region's ranges, size and frame to both gnuplot scripts, and nothing when no plot
 * is open; the mode decides the frame.
 */
#include <cmath>

#include "graphics/plot.hpp"
#include "plot_state.hpp"

namespace graphics {

void reglim(double x0, double y0, double width, double height, int mode, double xmin, double xmax, double ymin,
            double ymax) {
    // The ends are widened a little so that points on them are not clipped.
    const double x_margin = std::abs(xmax) * 1e-6;
    write_settings("('set xrange [ ', E14.7, ' : ', E14.7, ' ]')", {xmin - x_margin, xmax + x_margin});
    write_settings("('set yrange [ ', E14.7, ' : ', E14.7, ' ]')",
                   {ymin - std::abs(ymin) * 1e-6, ymax + std::abs(ymax) * 1e-6});
    write_settings("('set size ', F8.5,' , ', F8.5 )", {x0 + width, y0 + height});
    if (mode > 0) {
        write_setting("set border");
        return;
    }
    write_setting("set border 3");
    write_setting("set xtics nomirror");
    write_setting("set ytics nomirror");
    if (mode == -1) write_setting("set nokey");
}

}  // namespace graphics
