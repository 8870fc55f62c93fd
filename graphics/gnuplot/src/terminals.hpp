#pragma once

#include <string>
#include <string_view>

// The gnuplot terminals and program of a plot.

namespace graphics {

// What the operating-system name (its first four characters) decides.
struct SystemPlotting {
    std::string_view screen_terminal;  // for a blank or window size name
    bool close_window_label;           // the screen script tells the user how to go on
    std::string_view gnuplot_program;
};

SystemPlotting system_plotting(std::string_view operating_system);

// The chosen terminal, blank-padded to 10 (screen) or 20 (printer) characters.
struct Terminal {
    std::string name;
    bool unsafe_name_replaced;  // the given name was not a plain terminal name
};

Terminal screen_terminal(std::string_view name, std::string_view system_default);
Terminal printer_terminal(std::string_view name);

}  // namespace graphics
