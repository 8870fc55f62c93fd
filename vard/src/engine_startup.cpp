/*
 * Runs the engine's one-time start-up and derives the plot settings from the operating system.
 * start_up fills the system-information record, maps its operating system to a seven-character
 * graphics system name, writes the console banner, then takes the viewport from that name; the
 * terminal helpers turn the same name, or the PRINTER answer, into gnuplot terminal names padded
 * to 20 characters.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine.hpp"
#include "output_file.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/system_information.hpp"
#include "util/text.hpp"

// What the engine does once at its start, and the plot settings that follow from the system.

namespace vard {

namespace {

constexpr std::array<std::string_view, 4> windows_plot_systems = {"MS_DOS", "WIN_NT", "WIN_9x", "OS/2"};
constexpr std::array<std::string_view, 4> printer_terminals = {"cgm", "corel", "gif", "latex"};
constexpr std::size_t terminal_name_length = 20;

void write_console_banner() {
    constexpr std::string_view dashes = "(16X, '- - - - - - - - - - - - - - - - - - - - - - - - - ')";
    util::write_record(util::console_output, dashes);
    util::write_record(util::console_output, "(10X, ' V A R D  --- ', A31)", {interactive_version});
    util::write_record(util::console_output, dashes);
}

}  // namespace

// A prefix match, so an operating system name with trailing text still counts; the trailing blank
// of "IBMMSC " matters because gralim and screen_terminal_name compare the whole name.
std::string graphics_system_name(std::string_view operating_system) {
    for (const std::string_view windows : windows_plot_systems) {
        if (operating_system.starts_with(windows)) return "IBMMSC ";
    }
    return operating_system.starts_with("UNIX") ? "UNIXGNU" : "IBMMSC ";
}

Viewport gralim(std::string_view system_name) {
    // An exact match: "IBMMSC" without its blank falls through to the second viewport.
    if (system_name == "IBMMSC ") return {0.1, 0.1, 0.8, 0.8};
    return {0.0, 0.0, 0.9, 0.9};
}

std::string screen_terminal_name(std::string_view system_name) {
    std::string name;
    if (system_name == "IBMMSC ") name = "windows";
    if (system_name == "UNIXGNU") name = "x11";
    return util::fixed_text(name, terminal_name_length);
}

// Only the first 7 characters count, so "corelDRAW" becomes "coreldr" and gives "postscript",
// while " LaTeX " lowers and trims to "latex", which is known; a blank answer trims to an empty
// word and also gives "postscript".
std::string printer_terminal_name(std::string_view printer) {
    std::string word(printer.substr(0, 7));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t first = word.find_first_not_of(' ');
    word = first == std::string::npos ? std::string() : word.substr(first, word.find_last_not_of(' ') + 1 - first);
    const bool known = std::find(printer_terminals.begin(), printer_terminals.end(), word) != printer_terminals.end();
    return util::fixed_text(known ? word : "postscript", terminal_name_length);
}

EngineSession start_up() {
    util::fill_system_information();
    EngineSession session;
    session.graphics_system = graphics_system_name(util::system_information().operating_system);
    write_console_banner();
    session.viewport = gralim(session.graphics_system);
    return session;
}

}  // namespace vard
