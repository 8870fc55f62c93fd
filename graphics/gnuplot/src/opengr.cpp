/*
 * Starts a plot by discarding any unfinished one and choosing the screen and printer terminals for
 * the operating system. It then writes the heads of the screen and printer scripts, which share
 * the same settings and time stamp label, and the printer script sends its output to the capture
 * file. If either script cannot be created, the plot is discarded. Only when both are written does
 * scripts_open become true, and the curve calls check that flag before adding anything.
 */
#include <string>

#include "graphics/plot.hpp"
#include "plot_state.hpp"
#include "terminals.hpp"
#include "util/system_information.hpp"
#include "util/text.hpp"
#include "vard/platform/clock.hpp"

namespace graphics {

namespace {

constexpr std::string_view script_error = " OPENGR --E-: Error opening GNUPLOT command file";

void warn_if_replaced(const Terminal& terminal, std::string_view given_name) {
    if (terminal.unsafe_name_replaced) {
        report(" OPENGR --W-: GNUPLOT terminal name not usable, default taken: " +
               std::string(util::significant_part(given_name)));
    }
}

// The settings that both scripts share, after their terminal lines. "unset timestamp" is the
// form of "no time stamp" that gnuplot 4.2 and all later versions accept.
void write_common_head(int channel, const std::string& stamp) {
    for (const std::string_view line : {"set noxzeroaxis", "set noyzeroaxis", "unset timestamp", "set zero 1e-20",
                                        "set pointsize 0.75", "set bar small"}) {
        write_line(channel, line);
    }
    util::write_record(channel, "('set label 1 \" ',A,'\" at screen 0.01,0.98 left' )", {stamp});
}

}  // namespace

void opengr(std::string_view screen_terminal_name, std::string_view printer_terminal_name) {
    // A plot that was never ended leaves nothing behind.
    discard_plot();
    util::fill_system_information();
    const SystemPlotting system = system_plotting(util::system_information().operating_system);
    const Terminal screen = screen_terminal(screen_terminal_name, system.screen_terminal);
    const Terminal printer = printer_terminal(printer_terminal_name);
    // Both warnings are given before any file is made, so they appear even when a script then
    // cannot be created.
    warn_if_replaced(screen, screen_terminal_name);
    warn_if_replaced(printer, printer_terminal_name);
    // One stamp serves both scripts, so the screen plot and its printed copy show the same time.
    std::string stamp(24, ' ');
    vard::s_stamp(stamp);

    if (!create_plot_file(screen_channel, screen_script)) {
        report(script_error);
        discard_plot();
        return;
    }
    write_line(screen_channel, "reset");
    write_line(screen_channel, "set term " + screen.name);
    write_common_head(screen_channel, stamp);
    if (system.close_window_label) {
        write_line(screen_channel, "set label \"Close window to continue\" at screen 0.99,0.98 right");
    }

    // The screen script made just above is discarded with the plot here, so a failed printer
    // script leaves no half-open plot.
    if (!create_plot_file(printer_channel, printer_script)) {
        report(script_error);
        discard_plot();
        return;
    }
    write_line(printer_channel, "reset");
    write_line(printer_channel, "set term " + printer.name);
    write_line(printer_channel, "set output \"" + std::string(capture_file) + "\"");
    write_common_head(printer_channel, stamp);
    // Set last, so after a failure above this flag stays false and the element calls add nothing.
    plot_state().scripts_open = true;
}

}  // namespace graphics
