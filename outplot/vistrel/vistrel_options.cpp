#include <algorithm>
#include <array>
#include <cctype>

#include "vistrel_plot.hpp"

namespace vistrel {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// The option names vistrel knows: those it acts on and those outplot also passes (window
// place and size, background colour, /A, /EXITCR), which have no effect here.
constexpr std::array<std::string_view, 11> option_names = {"ERR", "THICK", "XT", "YT", "A",     "BC",
                                                           "WX",  "WY",    "WW", "WH", "EXITCR"};

// "/NAME" or "/NAME=VALUE" with a NAME vistrel knows, in any case; any other argument that
// begins with "/" is an absolute file name.
bool is_option(std::string_view argument) {
    if (!argument.starts_with('/')) return false;
    const std::string name = upper(argument.substr(1, argument.find('=') - 1));
    return std::find(option_names.begin(), option_names.end(), name) != option_names.end();
}

}  // namespace

PlotOptions parse_arguments(std::span<const std::string> arguments) {
    PlotOptions options;
    for (const std::string& argument : arguments) {
        if (!is_option(argument)) {
            if (!argument.empty()) options.files.push_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = upper(std::string_view(argument).substr(0, equals).substr(1));
        const std::string value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
        if (name == "ERR")
            options.error_bars = true;
        else if (name == "THICK")
            options.thick = true;
        else if (name == "XT")
            options.x_title = value;
        else if (name == "YT")
            options.y_title = value;
    }
    return options;
}

}  // namespace vistrel
