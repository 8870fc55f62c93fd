#include "plot_state.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "run_files.hpp"
#include "util/channels.hpp"

namespace graphics {

PlotState& plot_state() {
    static PlotState plot;
    return plot;
}

void report_link(std::string_view name) {
    report(" GNUPLOT --E-: " + std::string(name) + " is a symbolic link, not written through");
}

bool create_plot_file(int channel, std::string_view name) {
    if (kept_for_the_run(name)) return false;
    const std::string path(name);
    // The names are fixed, so a link planted under one must not send the plot elsewhere.
    const int status = util::open_channel(channel, path, util::OpenMode::scratch);
    if (status == ELOOP) report_link(name);
    if (status != 0) return false;
    std::vector<std::string>& written = plot_state().written_files;
    if (std::find(written.begin(), written.end(), path) == written.end()) written.push_back(path);
    return true;
}

void write_line(int channel, std::string_view line) { util::write_record(channel, "(A)", {line}); }

void write_settings(std::string_view format, std::initializer_list<util::OutValue> values) {
    if (!plot_state().scripts_open) return;
    util::write_record(screen_channel, format, values);
    util::write_record(printer_channel, format, values);
}

void write_setting(std::string_view line) { write_settings("(A)", {line}); }

void report(std::string_view text) { util::write_list(util::console_output, {text}); }

void discard_plot() {
    for (const int channel : {screen_channel, printer_channel, plot_channel, data_channel}) {
        util::close_channel(channel);
    }
    PlotState& plot = plot_state();
    // Only the files this plot created go; a failed deletion leaves a file behind and nothing worse.
    for (const std::string& file : plot.written_files) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    plot = PlotState{};
}

}  // namespace graphics
