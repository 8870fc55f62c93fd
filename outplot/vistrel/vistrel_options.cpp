#include <cctype>

#include "vistrel_plot.hpp"

namespace vistrel {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// "/NAME" or "/NAME=VALUE" with no other "/" in NAME; an absolute file name has one.
bool is_option(std::string_view argument) {
    return argument.starts_with('/') &&
           argument.substr(0, argument.find('=')).find('/', 1) == std::string_view::npos;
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
