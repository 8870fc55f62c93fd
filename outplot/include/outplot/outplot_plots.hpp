#pragma once

#include <span>
#include <string>

#include "outplot/curve_files.hpp"
#include "outplot/outplot_flags.hpp"

// Showing the curve files through the plotter, and removing them afterwards.

namespace outplot {

// What came of a plot: the plotter started, its files never ready, or the plotter could not be
// started (which the console then shows with its cause).
enum class PlotStart { started, files_not_ready, plotter_failed };

// Starts the plotter with `arguments` once every file of `files` exists and can be opened,
// trying every 0.2 s while fewer than `attempts` tries have failed.
PlotStart plot_when_ready(std::span<const std::string> files, std::span<const std::string> arguments,
                          int attempts);

// The intensity plot and the distribution plot, as the flags ask for them; the distribution
// plot only when the run has one, and not after a plotter that could not be started. The axis
// titles are "R" and "P(R)" or "V(R)".
void show_plots(const CurveFileNames& names, DistributionKind kind, const PlotFlags& flags);

// Waits 1.0 s (the plotter reads the files meanwhile) and removes the curve files (files
// only, never a folder or a symbolic link of the same name).
void remove_curve_files(const CurveFileNames& names);

}  // namespace outplot
