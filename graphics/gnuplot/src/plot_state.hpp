#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "util/channel_numbers.hpp"
#include "util/record.hpp"

// The one open plot of the layer and the files it writes.

namespace graphics {

// The plot's files, all in the current directory.
inline constexpr std::string_view screen_script = "kqgnucmd.tmp";
inline constexpr std::string_view printer_script = "kqgnupri.tmp";
inline constexpr std::string_view plot_file = "kqgnuplo.tmp";
// The printer output, which gnuplot itself writes.
inline constexpr std::string_view capture_file = "gnu-capture";

// The channels on which they are written; a curve's data file is written and closed at once.
inline constexpr int screen_channel = util::plot_channels::screen_script;
inline constexpr int printer_channel = util::plot_channels::printer_script;
inline constexpr int plot_channel = util::plot_channels::plot_file;
inline constexpr int data_channel = util::plot_channels::curve_data;

struct PlotState {
    bool scripts_open = false;               // both scripts are open: the plot takes elements
    int grcnt = 0;                           // curves numbered since the plot was opened
    bool plot_started = false;               // the plot file holds the first element
    std::vector<std::string> written_files;  // every file the plot created, for the clean-up
};

PlotState& plot_state();

// Creates or replaces a file on a channel and notes it for the clean-up; false when the file
// cannot be opened. A symbolic link under the name, or a file of the run, is refused, with a
// console line.
bool create_plot_file(int channel, std::string_view name);

// The console line for a file name that is a symbolic link and is not written through.
void report_link(std::string_view name);

// Writes one record "(A)" to a channel.
void write_line(int channel, std::string_view line);

// Writes one record to the screen script and then to the printer script; nothing when no
// plot is open.
void write_settings(std::string_view format, std::initializer_list<util::OutValue> values);
void write_setting(std::string_view line);

// Writes a list-directed console line (a blank comes first).
void report(std::string_view text);

// Closes the plot's channels, deletes the files it wrote and leaves the layer without a plot.
void discard_plot();

}  // namespace graphics
