/*
 * Splits a line into words and turns its first words into a point of a plain data file.
 * document_format also uses next_word for the point lines of the document format.
 */
#include "point_line.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "number_word.hpp"

namespace sorbex {

namespace {

constexpr std::string_view separators = " \t,;\r";

}  // namespace

std::string_view next_word(std::string_view& rest) {
    const std::size_t start = rest.find_first_not_of(separators);
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    // find_first_of gives npos when the word runs to the end, and std::min turns that into the
    // length. Example: "0.01,100;2" gives 0.01, then 100, then 2.
    const std::size_t end = std::min(rest.find_first_of(separators), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

std::optional<PointValues> point_of_line(std::string_view line) {
    const std::optional<double> x = number_of_word(next_word(line));
    if (!x) return std::nullopt;
    const std::optional<double> y = number_of_word(next_word(line));
    if (!y) return std::nullopt;
    const std::optional<double> y_err = number_of_word(next_word(line));
    // Words after the third are ignored, and a third word that is missing or not a number gives 0.
    return PointValues{*x, *y, y_err.value_or(0.0)};
}

}  // namespace sorbex
