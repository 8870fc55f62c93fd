/*
 * Builds the gnuplot script as one text: axis labels, then an inline data block for every curve,
 * then a single plot command listing only curves that have points. A data block is named from its
 * curve's index ($curve1 for index 0), and data_block and plot_element both use data_block_name,
 * so each plot element refers to its own curve's block even when empty curves are skipped.
 */
#include <charconv>

#include "vistrel_plot.hpp"

namespace vistrel {

namespace {

std::string number_text(double value) {
    char text[32];
    // to_chars writes the shortest text that reads back as the same double, so no precision is
    // lost.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string data_block_name(std::size_t index) { return "$curve" + std::to_string(index + 1); }

// The points of a curve as an inline data block: numbers only, so its end mark cannot occur
// inside it.
std::string data_block(std::size_t index, const Curve& curve) {
    std::string block = data_block_name(index) + " << EOD\n";
    for (const std::vector<double>& row : curve.rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) block += ' ';
            block += number_text(row[i]);
        }
        block += '\n';
    }
    return block + "EOD\n";
}

// Error bars need a third number in every row; one short row, or no rows at all, gives false.
bool has_errors(const Curve& curve) {
    for (const std::vector<double>& row : curve.rows)
        if (row.size() < 3) return false;
    return !curve.rows.empty();
}

std::string plot_element(std::size_t index, const Curve& curve, const PlotOptions& options) {
    const std::string width = options.thick ? " lw 3" : " lw 1";
    std::string element = data_block_name(index);
    if (options.error_bars && has_errors(curve))
        element += " using 1:2:3 with yerrorlines" + width;
    else
        element += " using 1:2 with lines" + width;
    return element + " title " + gnuplot_string(curve.title);
}

}  // namespace

std::string gnuplot_string(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Each quote closes the piece, appends the literal "'" and opens a new piece, so it's
            // becomes 'it'."'".'s'.
            quoted += "'.\"'\".'";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            quoted += ' ';
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string plot_script(const PlotOptions& options, std::span<const Curve> curves) {
    std::string script = "set terminal x11 noenhanced\n";
    script += "set xlabel " + gnuplot_string(options.x_title) + "\n";
    script += "set ylabel " + gnuplot_string(options.y_title) + "\n";
    for (std::size_t i = 0; i < curves.size(); ++i) script += data_block(i, curves[i]);
    std::string plot;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // An empty curve keeps its data block but is left out of the plot; when every curve is
        // empty, no plot line is written.
        if (curves[i].rows.empty()) continue;
        plot += plot.empty() ? "plot " : ", ";
        plot += plot_element(i, curves[i], options);
    }
    if (!plot.empty()) script += plot + "\n";
    return script;
}

}  // namespace vistrel
