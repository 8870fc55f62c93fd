/*
 * Starts the plotter on the curve files once they can be read, and deletes the curve files
 * afterwards. show_plots asks plot_when_ready first for the three intensity files and then for the
 * normalized distribution file, each with its own number of attempts. plot_when_ready polls
 * readability, waits between polls with S_WAIT, and starts the plotter at most once per call.
 * remove_curve_files waits one second and then deletes each curve file by name.
 */
#include "outplot/outplot_plots.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "outplot/platform.hpp"
#include "outplot/start_plotter.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"

namespace outplot {

namespace {

// Each attempt that finds a file unreadable waits retry_wait, so the intensity plot waits up to
// about 5 × 0.2 = 1 second and the distribution plot up to about 25 × 0.2 = 5 seconds.
constexpr int intensity_attempts = 5;
constexpr int distribution_attempts = 25;
constexpr double retry_wait = 0.2;

bool readable(const std::string& name) {
    std::error_code ignored;
    // A name that is missing or is not a regular file counts as not ready; filesystem errors are
    // dropped through the error_code.
    if (!std::filesystem::is_regular_file(name, ignored)) return false;
    const std::ifstream file(name);
    return file.is_open();
}

void write_start_failure(int code) {
    const std::string message =
        " Error: the plotter \"" + std::string(plotter_name) + "\" cannot be started: " + std::strerror(code) + ".";
    util::write_record(util::console_output, "(A)", {std::string_view(message)});
}

}  // namespace

// Returns files_not_ready at once when attempts is zero or less; otherwise it starts the plotter
// on the first pass where every file opens.
PlotStart plot_when_ready(std::span<const std::string> files, std::span<const std::string> arguments,
                          int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        bool ready = true;
        // Short-circuits, so after the first unreadable file the rest are not opened on that pass.
        for (const std::string& file : files) ready = ready && readable(file);
        if (ready) {
            S_WAIT(0.1);
            S_WAIT(0.2);
            // A nonzero code from start_program is passed to strerror, so it is read as an errno
            // value.
            if (const int code = start_program(arguments); code != 0) {
                write_start_failure(code);
                return PlotStart::plotter_failed;
            }
            S_WAIT(retry_wait);
            return PlotStart::started;
        }
        S_WAIT(retry_wait);
    }
    return PlotStart::files_not_ready;
}

void show_plots(const CurveFileNames& names, DistributionKind kind, const PlotFlags& flags) {
    if (flags.intensities) {
        const std::string files[] = {names.jexp, names.jreg, names.ireg};
        // A plotter that could not be started would fail the same way for the distribution.
        if (plot_when_ready(files, intensity_plot_arguments(names), intensity_attempts) == PlotStart::plotter_failed)
            return;
    }
    if (flags.distribution && kind != DistributionKind::none) {
        // A volume distribution gets the title V(R), and any other kind except none gets P(R);
        // only the normalized file is plotted.
        const std::string y_title = kind == DistributionKind::volume ? "V(R)" : "P(R)";
        const std::string files[] = {names.pr_norm};
        plot_when_ready(files, distribution_plot_arguments(names, "R", y_title), distribution_attempts);
    }
}

// Errors from removal are ignored, for example when a file was never written.
void remove_curve_files(const CurveFileNames& names) {
    S_WAIT(1.0);
    for (const std::string& name : names.all()) {
        // Only files: a folder or a symbolic link (never written through) that happens to
        // carry a curve file's name stays.
        std::error_code ignored;
        const std::filesystem::file_status status = std::filesystem::symlink_status(name, ignored);
        if (!std::filesystem::is_directory(status) && !std::filesystem::is_symlink(status))
            std::filesystem::remove(name, ignored);
    }
}

}  // namespace outplot
