#include "script_text.hpp"

#include "util/text.hpp"

namespace graphics {

namespace {

bool is_control(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7f;
}

}  // namespace

std::string significant_part(std::string_view text) {
    int first = 0;
    int last = 0;
    util::sigcha(text, first, last);
    if (first == 0) return {};
    return std::string(text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

std::string gnuplot_string(std::string_view text) {
    std::string inside;
    inside.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '"': inside += "\\\""; break;
            // Octal escapes: a backslash at the end of a script line would join the next line.
            case '\\': inside += "\\134"; break;
            case '`': inside += "\\140"; break;
            default: inside += is_control(c) ? ' ' : c;
        }
    }
    return inside;
}

}  // namespace graphics
