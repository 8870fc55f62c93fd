#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// vistrel: shows the curve files of outplot through gnuplot. Its command line holds file
// names and options written "/NAME" or "/NAME=VALUE" (any case); an argument that begins
// with "/" and names no option of vistrel's is an absolute file name.

namespace vistrel {

struct PlotOptions {
    bool error_bars = false;  // /ERR: a third column is drawn as error bars
    bool thick = false;       // /THICK: thicker lines
    std::string x_title;      // /XT=
    std::string y_title;      // /YT=
    std::vector<std::string> files;
};

// Options and file names of the command line (without the program name). The options /A,
// /BC=, /WX=, /WY=, /WW=, /WH= and /EXITCR (window place and size, background colour) are
// accepted and have no effect here; /ERR, /THICK, /XT= and /YT= shape the plot.
PlotOptions parse_arguments(std::span<const std::string> arguments);

// One curve file: its first line is the title, every further line of numbers one point.
struct Curve {
    std::string title;
    std::vector<std::vector<double>> rows;  // 1 to 3 numbers each
};

// Parses the text of a curve file. Lines that are not numbers are passed over; only the first
// three numbers of a row are kept.
Curve parse_curve(const std::string& text);

// Reads and parses a curve file; nullopt when it cannot be read.
std::optional<Curve> read_curve(const std::string& path);

// The gnuplot script that shows the curves on the screen terminal: the points as inline data
// blocks of numbers, every text quoted so that nothing read from a file becomes a command.
std::string plot_script(const PlotOptions& options, std::span<const Curve> curves);

// A gnuplot string expression holding the text, control characters (line ends among them)
// turned to blanks: single-quoted pieces, inside which gnuplot takes everything as it is (in a
// double-quoted string it would run a command written between backquotes), joined by the
// literal "'" for each quote of the text (gnuplot misreads a doubled quote at the start of a
// single-quoted string or after another one).
std::string gnuplot_string(std::string_view text);

// Runs gnuplot -persist on the script (given on its standard input) and waits for it.
// Returns its exit status, or -1 when it could not be started or was ended by a signal.
int run_gnuplot(const std::string& script);

}  // namespace vistrel
