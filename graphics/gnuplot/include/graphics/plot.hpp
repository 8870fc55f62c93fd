#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vard/platform/command.hpp"

// Plots drawn by gnuplot. A plot is opened (opengr), described by its elements and ended
// (endgr). The layer writes, in the current directory, a screen script kqgnucmd.tmp and a
// printer script kqgnupri.tmp with the same settings, one data file per curve (kqgnu001.tmp,
// kqgnu002.tmp, ...) and the plot file kqgnuplo.tmp with one plot command over all curves.
// Ending the plot runs gnuplot on both scripts, screen first, waits for it, and deletes
// exactly the files the plot wrote; gnuplot's printer output stays in the file gnu-capture.
// One plot at a time; element calls outside an open plot do nothing. A symbolic link found
// under one of these names is never written through, and a name that leads to a file of the
// program's run (see note_run_file) never writes, empties or deletes it: a console line says
// so, and the file is left out of the plot (for gnu-capture, gnuplot runs the screen script
// only).
//
// Texts (titles, labels) are written into gnuplot strings with every character that could
// end the string or make gnuplot run a command escaped.

namespace graphics {

// Starts a plot. The screen terminal is the first 10 characters of its name, the printer
// terminal the first 20; a blank name or a window size name ("FULL", "HALF", "QUART",
// "THRQUART") gives the screen terminal of the system (x11), a blank name or a page place
// ("UPLEFT", "UPRIGHT", "DNLEFT", "DNRIGHT", "CENTER", "UPCENTER", "DNCENTER") gives
// postscript. A name with characters other than letters, digits, blanks and "_.,+-" is not
// handed to gnuplot: a warning, and the default terminal.
void opengr(std::string_view screen_terminal, std::string_view printer_terminal);

// The ranges (each end widened by a millionth), the plot size (x0 + width by y0 + height) and
// the frame: mode > 0 the full border; otherwise only the left and bottom axes, and for
// mode -1 no key either.
void reglim(double x0, double y0, double width, double height, int mode, double xmin, double xmax,
            double ymin, double ymax);

// The axis labels (the significant part of their first 20 characters) and a grid when either
// flag is positive. The axis crossings are not used.
void axes(std::string_view x_label, double x_cross_low, double x_cross_high, int x_grid,
          std::string_view y_label, double y_cross_low, double y_cross_high, int y_grid);

// The text without its leading and trailing blanks, at most 256 characters: the plot title
// for mode > 0, a label at the lower left corner otherwise.
void gtitle(std::string_view text, int mode);

// A label at screen x = column * 0.0125, y = 0.99 - row * 0.037. The pen is not used.
void wrtext(std::string_view text, int row, int column, int pen);

// Adds the next curve with error bars; its points are the first n of x, y and error, n being
// the shortest length. Mode 0 draws the same points joined by lines as well.
void curer(std::span<const double> x, std::span<const double> y, std::span<const double> error, int mode);

// Adds the next curve without error bars: lines for style 0, lines and points for a positive
// style, and for a negative one dots when the marker begins with "." and points otherwise.
void curve(std::span<const double> x, std::span<const double> y, std::string_view marker, int style);

// Pen selection and the call before endgr: nothing to do for gnuplot.
void grpen(int pen, int line_type);
void grshow(int unused);

// Completes the scripts, runs gnuplot on them and deletes the plot's temporary files. A
// failure of gnuplot (it cannot start, or ends with a nonzero status) is reported on the
// console. A plot without any curve draws nothing.
void endgr();

// Notes a file of the program's run: one that it reads, has written or is to write. The name
// is compared, at each plot, with every file name the plot writes, by the file it leads to
// (device and inode), so that another name of the same file is found too.
void note_run_file(std::string_view name);

// The printer output files that the plots so far have had gnuplot write (each plot whose
// printer script gnuplot was run on), each named once, as the plot layer names them: a program
// must not write a file of its own there, which the next plot would write over.
const std::vector<std::string>& printer_outputs_written();

// What gnuplot reads as its standard input, where its closing pause waits for the user.
// The default, terminal_or_null, never lets gnuplot read answers piped into this program.
void set_gnuplot_input(vard::ChildInput input);

}  // namespace graphics
