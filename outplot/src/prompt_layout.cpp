#include <algorithm>
#include <cstdlib>

#include "outplot/prompts.hpp"
#include "util/text.hpp"

// I05LAYL: label, value and unit laid out in one line.

namespace outplot {

namespace {

// Places the text at a 1-based column, dropping what would pass the line's end.
void put(std::string& line, int column, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(column - 1) + i;
        if (column >= 1 && at < line.size()) line[at] = text[i];
    }
}

}  // namespace

void I05LAYL(std::string_view label, std::string_view value, std::string_view unit, int value_column,
             int unit_column, char fill, std::string& line, int& length) {
    util::r02clear(line);
    length = 0;
    const int line_length = static_cast<int>(line.size());
    std::string_view label_text = util::significant_part(label);
    std::string_view unit_text = util::significant_part(unit);
    std::string_view value_text = util::significant_part(value);
    // Too long for the line with a blank after each part: shorten label, then unit, then value.
    int excess = static_cast<int>(label_text.size() + value_text.size() + unit_text.size()) + 3 - line_length;
    for (std::string_view* part : {&label_text, &unit_text, &value_text}) {
        if (excess <= 0) break;
        const int cut = std::min(excess, static_cast<int>(part->size()));
        part->remove_suffix(static_cast<std::size_t>(cut));
        excess -= cut;
    }
    const int label_length = static_cast<int>(label_text.size());
    const int value_length = static_cast<int>(value_text.size());
    const int unit_length = static_cast<int>(unit_text.size());
    if (label_length == 0 && value_length == 0 && unit_length == 0) return;

    int value_start = 0;
    if (label_length > 0) {
        const int colon = std::min(std::max(label_length + 1, std::abs(value_column) - 2),
                                   line_length - (value_length + 1) - (unit_length + 1));
        value_start = colon + 2;
        put(line, value_column < 0 ? colon - label_length : 1, label_text);
        if (value_length > 0) {
            put(line, colon, ":");
            if (fill != ' ' && value_column > 3) {
                const int fill_end = fill == ':' ? colon - 1 : colon - 2;
                for (int column = label_length + 2; column <= fill_end; ++column) put(line, column, std::string(1, fill));
            }
        }
    } else {
        value_start = std::max(std::min(std::abs(value_column), line_length - value_length - (unit_length + 1) + 1), 1);
    }
    put(line, value_start, value_text);
    if (unit_length > 0) {
        const int value_end = value_start + value_length - 1;
        put(line, std::max({std::min(unit_column, line_length - unit_length + 1), 1, value_end + 2}), unit_text);
    }
    // Every part placed ends in a character that is not a blank.
    length = util::r02len(line);
}

}  // namespace outplot
