/*
 * Writes the open plot's axis labels, grid switch, title and free labels as gnuplot settings. Each
 * text is trimmed to its significant part and escaped by gnuplot_string before it goes between
 * quotes.
 */
#include <string>

#include "graphics/plot.hpp"
#include "plot_state.hpp"
#include "script_text.hpp"
#include "util/text.hpp"

namespace graphics {

namespace {

constexpr std::size_t label_length = 20;
constexpr std::size_t title_length = 256;

std::string label_text(std::string_view label) {
    return gnuplot_string(significant_part(util::fixed_text(label, label_length)));
}

}  // namespace

void axes(std::string_view x_label, double, double, int x_grid, std::string_view y_label, double, double,
          int y_grid) {
    write_setting("set xlabel \"" + label_text(x_label) + "\"offset 15,0.5");
    // The string runs to the end of the line, which gnuplot accepts.
    write_setting("set ylabel \"" + label_text(y_label));
    write_setting(x_grid > 0 || y_grid > 0 ? "set grid" : "unset grid");
}

void gtitle(std::string_view text, int mode) {
    // The 256-character limit applies to the trimmed text before escaping, so the written string
    // can come out longer.
    const std::string title = gnuplot_string(significant_part(text).substr(0, title_length));
    if (mode > 0) {
        write_setting("set title \"" + title + "\"");
    } else {
        write_setting("set label \"" + title + "\" at screen 0.01,0.01");
    }
}

void wrtext(std::string_view text, int row, int column, int) {
    const std::string label = gnuplot_string(significant_part(text));
    // Single precision, as the screen positions have always been computed.
    const float x = static_cast<float>(column) * 0.0125F;
    const float y = 0.99F - static_cast<float>(row) * 0.037F;
    // Row 2, column 40 gives x = 40 * 0.0125 = 0.5 and y = 0.99 - 2 * 0.037 = 0.916, each written
    // in E10.3.
    write_settings("('set label \"',A,'\" at screen ' , E10.3,',',E10.3 )", {std::string_view(label), x, y});
}

}  // namespace graphics
