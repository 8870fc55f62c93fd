#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "outplot/curve_files.hpp"

// Starting the plotter on the curve files.

namespace outplot {

// Argument vectors of the plotter (the program name first): the intensity plot of the Jexp,
// Jreg and Ireg files, and the plot of the normalised distribution with its axis titles.
std::vector<std::string> intensity_plot_arguments(const CurveFileNames& names);
std::vector<std::string> distribution_plot_arguments(const CurveFileNames& names,
                                                     std::string_view x_title,
                                                     std::string_view y_title);

// Starts arguments[0] (looked up in PATH) with the argument vector, without a command
// interpreter and without waiting for it; its standard input is the null device. Returns 0
// or the system error number when it could not be started.
int start_program(std::span<const std::string> arguments);

}  // namespace outplot
