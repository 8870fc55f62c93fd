#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plot_state.hpp"
#include "support/fake_gnuplot.hpp"
#include "support/plot_directory.hpp"
#include "util/channels.hpp"

namespace graphics::testing_support {

// A plot directory with a stand-in gnuplot that succeeds.
struct PlotSandbox {
    PlotDirectory directory;
    FakeGnuplot gnuplot{directory.path() / "bin", 0};
};

// The lines written so far to a script or the plot file of the open plot.
inline std::vector<std::string> lines_so_far(int channel, std::string_view file) {
    util::flush_channel(channel);
    return file_lines(std::string(file));
}

// The lines after the head that opengr writes (9 lines to the screen script under UNIX, 10 to
// the printer script).
inline std::vector<std::string> screen_settings() {
    std::vector<std::string> lines = lines_so_far(screen_channel, screen_script);
    return std::vector<std::string>(lines.begin() + std::min<std::ptrdiff_t>(9, std::ssize(lines)), lines.end());
}

inline std::vector<std::string> printer_settings() {
    std::vector<std::string> lines = lines_so_far(printer_channel, printer_script);
    return std::vector<std::string>(lines.begin() + std::min<std::ptrdiff_t>(10, std::ssize(lines)), lines.end());
}

}  // namespace graphics::testing_support
