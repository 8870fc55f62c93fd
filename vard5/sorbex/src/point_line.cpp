#include "point_line.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace sorbex {
namespace {

constexpr std::string_view separators = " \t,;\r";

// Takes the next word off the front of `rest`; empty when no word is left.
std::string_view next_word(std::string_view& rest) {
    const std::size_t start = rest.find_first_not_of(separators);
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(separators), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// The word as a number when all of it is one (a leading "+" is allowed).
std::optional<double> number_of(std::string_view word) {
    if (word.size() > 1 && word.front() == '+') word.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<PointValues> point_of_line(std::string_view line) {
    const std::optional<double> x = number_of(next_word(line));
    if (!x) return std::nullopt;
    const std::optional<double> y = number_of(next_word(line));
    if (!y) return std::nullopt;
    const std::optional<double> y_err = number_of(next_word(line));
    return PointValues{*x, *y, y_err.value_or(0.0)};
}

}  // namespace sorbex
