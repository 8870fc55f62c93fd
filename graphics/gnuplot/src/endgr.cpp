#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "plot_state.hpp"
#include "run_files.hpp"
#include "terminals.hpp"
#include "util/channels.hpp"
#include "util/safe_output.hpp"
#include "util/system_information.hpp"

namespace graphics {

namespace {

vard::ChildInput gnuplot_input = vard::ChildInput::terminal_or_null;

std::vector<std::string>& printer_outputs() {
    static std::vector<std::string> outputs;
    return outputs;
}

void note_printer_output(std::string_view name) {
    std::vector<std::string>& outputs = printer_outputs();
    if (std::find(outputs.begin(), outputs.end(), name) == outputs.end()) outputs.emplace_back(name);
}

constexpr std::string_view gnuplot_error =
    " ERROR running Gnuplot. Please check that you are using the appropriate version of Gnuplot - 4.2 or later.";

// Ends the plot command, lets the screen script wait for the user after drawing, and closes
// every file so that gnuplot reads them complete.
void complete_scripts() {
    write_line(plot_channel, "");
    util::close_channel(plot_channel);
    write_line(screen_channel, "load \"kqgnuplo.tmp\"");
    write_line(screen_channel, "");
    write_line(screen_channel, "pause -1 \"Press CR to continue\"");
    util::close_channel(screen_channel);
    write_line(printer_channel, "load \"kqgnuplo.tmp\"");
    util::close_channel(printer_channel);
}

// gnuplot opens the printer output file by its name and would write through a link there. So
// the file is made beforehand, a plain file of this program's (its contents kept until
// gnuplot replaces them), and a link found there is refused. In a shared folder whose files
// only their owners may remove, no link can then take its place while the screen plot waits
// for the user. Nor may gnuplot write over a file of the run. False, with a console line, when
// either is found.
bool printer_output_ready() {
    if (kept_for_the_run(capture_file)) return false;
    const util::OwnedStream capture = util::open_scratch_file(std::string(capture_file), "ab");
    if (capture || errno != ELOOP) return true;
    report_link(capture_file);
    return false;
}

}  // namespace

void set_gnuplot_input(vard::ChildInput input) { gnuplot_input = input; }

const std::vector<std::string>& printer_outputs_written() { return printer_outputs(); }

void endgr() {
    util::fill_system_information();
    const SystemPlotting system = system_plotting(util::system_information().operating_system);
    const PlotState& plot = plot_state();
    // Without a curve there is no plot command and nothing to draw.
    if (plot.scripts_open && plot.plot_started) {
        complete_scripts();
        std::vector<std::string> command = {std::string(system.gnuplot_program), std::string(screen_script)};
        // Without its output file the printer script is left out; the screen still shows the plot.
        if (printer_output_ready()) {
            command.emplace_back(printer_script);
            note_printer_output(capture_file);
        }
        if (vard::run_command(command, gnuplot_input) != 0) report(gnuplot_error);
    }
    discard_plot();
}

}  // namespace graphics
