#pragma once

#include <cstddef>
#include <initializer_list>

// Every fixed channel number of the suite's programs (channels.hpp). Opening a channel that is
// already open closes its file silently, so the channels one program uses must differ; the
// checks at the end of this header hold each program's set apart at compile time. A library
// names its channels after these entries.

namespace util {

// The console: standard input, standard output and standard error.
inline constexpr int console_input = 5;
inline constexpr int console_output = 6;
inline constexpr int standard_error = 0;

// The first channel getunit() offers; the engine's own channels lie below it.
inline constexpr int first_free_channel = 11;

// The engine, interactive (VARD) and batch form alike.
namespace engine_channels {
inline constexpr int data = 1;           // the data file being read
inline constexpr int output = 2;         // the engine output file
inline constexpr int side_file = 3;      // expert-parameter, form-factor and beam-profile files
inline constexpr int kernel = 4;         // the kernel-storage file
inline constexpr int configuration = 8;  // vard.cfg, open for the program's life
}  // namespace engine_channels

// The graphics layer's plot files (VARD).
namespace plot_channels {
inline constexpr int screen_script = 91;
inline constexpr int printer_script = 92;
inline constexpr int plot_file = 93;
inline constexpr int curve_data = 94;
}  // namespace plot_channels

// The modular engine (modular runvard): its output file and the side files of its
// questions (form-factor and beam-profile files).
namespace modular_channels {
inline constexpr int output = 2;
inline constexpr int side_file = 3;
}  // namespace modular_channels

// The classic runvard's own loader; the batch form it calls uses the engine's channels.
namespace runvard_channels {
inline constexpr int data = 7;
}  // namespace runvard_channels

// outplot: the engine output file it reads and the curve files it writes.
namespace outplot_channels {
inline constexpr int input = 10;
inline constexpr int curve_file = 21;
}  // namespace outplot_channels

namespace channel_checks {

constexpr bool all_differ(std::initializer_list<int> channels) {
    for (const int* a = channels.begin(); a != channels.end(); ++a) {
        for (const int* b = a + 1; b != channels.end(); ++b) {
            if (*a == *b) return false;
        }
    }
    return true;
}

static_assert(all_differ({console_input, console_output, standard_error, engine_channels::data,
                          engine_channels::output, engine_channels::side_file, engine_channels::kernel,
                          engine_channels::configuration, plot_channels::screen_script,
                          plot_channels::printer_script, plot_channels::plot_file, plot_channels::curve_data}),
              "VARD: the console, the engine's files and the plot files are open together");
static_assert(all_differ({console_input, console_output, standard_error, runvard_channels::data,
                          engine_channels::data, engine_channels::output, engine_channels::configuration}),
              "classic runvard: its loader's channel and the batch form's channels");
static_assert(all_differ({console_input, console_output, standard_error, modular_channels::output,
                          modular_channels::side_file}),
              "modular engine: its output file and the files its questions read");
static_assert(all_differ({console_input, console_output, standard_error, outplot_channels::input,
                          outplot_channels::curve_file}),
              "outplot: the output file it reads and the curve files it writes");

}  // namespace channel_checks

}  // namespace util
