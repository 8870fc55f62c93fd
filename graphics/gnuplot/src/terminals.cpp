/*
 * Picks the gnuplot screen and printer terminals and the gnuplot program for a plot.
 * system_plotting decides from the first four characters of the operating-system name.
 * screen_terminal and printer_terminal pad the given name to 10 or 20 characters through
 * chosen_terminal. chosen_terminal returns the padded default when the name is blank or is one of
 * the window-size or page-place words. It also returns the default, with unsafe_name_replaced set,
 * when the name holds a character outside the plain set.
 */
#include "terminals.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

#include "util/text.hpp"

namespace graphics {

namespace {

constexpr std::array<std::string_view, 4> window_sizes = {"FULL", "HALF", "QUART", "THRQUART"};
constexpr std::array<std::string_view, 7> page_places = {"UPLEFT",   "UPRIGHT",  "DNLEFT",  "DNRIGHT",
                                                         "CENTER", "UPCENTER", "DNCENTER"};

// A terminal name goes into the script unquoted, so it may hold nothing that gnuplot reads
// as the end of a command, a string or a substitution.
bool is_plain_terminal_name(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::string_view(" _.,+-").find(c) != std::string_view::npos;
    });
}

Terminal chosen_terminal(std::string_view name, std::size_t width, std::span<const std::string_view> default_names,
                         std::string_view default_terminal) {
    const std::string field = util::fixed_text(name, width);
    const std::string_view significant(field.data(), static_cast<std::size_t>(util::r02len(field)));
    const bool named_default = significant.empty() ||
                               std::find(default_names.begin(), default_names.end(), significant) != default_names.end();
    if (named_default) return {util::fixed_text(default_terminal, width), false};
    // The whole padded field is checked here; its trailing blanks pass because a space is in the
    // plain set.
    if (!is_plain_terminal_name(field)) return {util::fixed_text(default_terminal, width), true};
    return {field, false};
}

}  // namespace

SystemPlotting system_plotting(std::string_view operating_system) {
    // substr keeps at most four characters, so a shorter name is compared whole and falls through
    // to the last return.
    const std::string_view family = operating_system.substr(0, 4);
    if (family == "UNIX") return {"x11", false, "gnuplot"};
    if (family == "WIN_") return {"windows", true, "wgnuplot"};
    return {"windows", true, "gnuplot"};
}

Terminal screen_terminal(std::string_view name, std::string_view system_default) {
    return chosen_terminal(name, 10, window_sizes, system_default);
}

Terminal printer_terminal(std::string_view name) { return chosen_terminal(name, 20, page_places, "postscript"); }

}  // namespace graphics
