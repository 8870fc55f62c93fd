#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "plot_state.hpp"
#include "util/channels.hpp"
#include "util/text.hpp"

namespace graphics {

namespace {

// Curve numbers have three digits in the data file names and the key.
constexpr int most_curves = 999;

// Both curve routines report the plot file under this one name.
constexpr std::string_view plot_file_error = " CURER  --E-: Error opening GNUPLOT command file";

struct CurveMessages {
    std::string_view data_file_error;
    std::string_view too_many_curves;
};

constexpr CurveMessages curer_messages = {" CURER  --E-: Error opening GNUPLOT data file ",
                                   " CURER  --E-: Too many curves in one GNUPLOT plot"};
constexpr CurveMessages curve_messages = {" CURVE  --E-: Error opening GNUPLOT data file ",
                                   " CURVE  --E-: Too many curves in one GNUPLOT plot"};

// Numbers the next curve of the plot; its three digits, or nothing when the plot is full.
std::optional<std::string> next_curve_number(const CurveMessages& messages) {
    PlotState& plot = plot_state();
    if (plot.grcnt >= most_curves) {
        report(messages.too_many_curves);
        return std::nullopt;
    }
    ++plot.grcnt;
    std::string number(3, ' ');
    util::write_record(number, "(I3.3)", {plot.grcnt});
    return number;
}

// Writes one list-directed row per point, as many points as the shortest column holds.
bool write_data_file(const std::string& name, std::initializer_list<std::span<const double>> columns) {
    if (!create_plot_file(data_channel, name)) return false;
    std::size_t points = columns.begin()->size();
    for (const auto& column : columns) points = std::min(points, column.size());
    std::vector<util::OutValue> row(columns.size());
    for (std::size_t point = 0; point < points; ++point) {
        std::transform(columns.begin(), columns.end(), row.begin(),
                       [point](std::span<const double> column) { return util::OutValue(column[point]); });
        util::write_list(data_channel, row);
    }
    util::close_channel(data_channel);
    return true;
}

// Adds one element to the plot command, which the first element starts in a new plot file.
// False when the plot file cannot be created.
bool add_plot_element(const std::string& data_file, std::string_view tail) {
    PlotState& plot = plot_state();
    if (!plot.plot_started && !create_plot_file(plot_channel, plot_file)) {
        report(plot_file_error);
        return false;
    }
    write_line(plot_channel, std::string(plot.plot_started ? ", " : "plot ") + '"' + data_file + '"' + std::string(tail));
    plot.plot_started = true;
    return true;
}

struct NewCurve {
    std::string number;     // its key in the plot
    std::string data_file;  // kqgnuNNN.tmp
};

// Numbers the next curve and writes its data file; nothing when the curve cannot be added.
std::optional<NewCurve> new_curve(const CurveMessages& messages, std::initializer_list<std::span<const double>> columns) {
    if (!plot_state().scripts_open) return std::nullopt;
    const std::optional<std::string> number = next_curve_number(messages);
    if (!number) return std::nullopt;
    NewCurve added{*number, "kqgnu" + *number + ".tmp"};
    if (!write_data_file(added.data_file, columns)) {
        report(messages.data_file_error);
        return std::nullopt;
    }
    return added;
}

std::string_view curve_style(std::string_view marker, int style) {
    if (style == 0) return "lines";
    if (style > 0) return "linespoints";
    return marker.substr(0, 1) == "." ? "dots" : "points";
}

}  // namespace

void curer(std::span<const double> x, std::span<const double> y, std::span<const double> error, int mode) {
    const std::optional<NewCurve> added = new_curve(curer_messages, {x, y, error});
    if (!added) return;
    if (add_plot_element(added->data_file, " title \"" + added->number + "\" with errorbars \\") && mode == 0) {
        add_plot_element(added->data_file, " notitle with lines \\");
    }
}

void curve(std::span<const double> x, std::span<const double> y, std::string_view marker, int style) {
    const std::optional<NewCurve> added = new_curve(curve_messages, {x, y});
    if (!added) return;
    add_plot_element(added->data_file,
                     " title \"" + added->number + "\" with " + util::fixed_text(curve_style(marker, style), 11) + "\\");
}

}  // namespace graphics
