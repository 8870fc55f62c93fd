// vistrel: shows outplot's curve files on the screen through gnuplot.
//   vistrel FILE... [/ERR] [/THICK] [/XT=title] [/YT=title] [other options, no effect]
// Every file is read at once (outplot removes them soon after starting this program).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vistrel_plot.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const vistrel::PlotOptions options = vistrel::parse_arguments(arguments);
    if (options.files.empty()) {
        std::fprintf(stderr, "Usage: vistrel FILE... [/ERR] [/THICK] [/XT=title] [/YT=title]\n");
        return 2;
    }
    std::vector<vistrel::Curve> curves;
    bool any_points = false;
    for (const std::string& file : options.files) {
        std::optional<vistrel::Curve> curve = vistrel::read_curve(file);
        if (!curve) {
            std::fprintf(stderr, "vistrel: cannot read \"%s\"\n", file.c_str());
            return 1;
        }
        any_points = any_points || !curve->rows.empty();
        curves.push_back(std::move(*curve));
    }
    if (!any_points) {
        std::fprintf(stderr, "vistrel: the files hold no points to plot\n");
        return 1;
    }
    // gnuplot's screen terminal reports a missing display only from a helper process, after
    // gnuplot itself has ended with success; so the display is checked here first.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "vistrel: no display to show the plot on (DISPLAY is not set)\n");
        return 1;
    }
    const int status = vistrel::run_gnuplot(vistrel::plot_script(options, curves));
    if (status != 0) {
        std::fprintf(stderr, "vistrel: gnuplot failed (status %d)\n", status);
        return 1;
    }
    return 0;
}
