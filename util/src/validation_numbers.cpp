#include <algorithm>
#include <array>

#include "util/record.hpp"
#include "util/text.hpp"
#include "util/validation.hpp"

namespace util {

namespace {

// A list-directed read stops with success and leaves its variable untouched at a null value
// (",5", "3*") or a "/". Reading the text twice, from two different starting values, tells
// a converted value from an untouched one: only an untouched variable keeps both starts.
template <typename Number>
std::optional<Number> read_one_number(std::string_view text) {
    constexpr Number first_start = 0;
    constexpr Number second_start = 1;
    Number first = first_start;
    Number second = second_start;
    if (read_list(text, {&first}) != 0 || read_list(text, {&second}) != 0) return std::nullopt;
    if (first == first_start && second == second_start) return std::nullopt;
    return first;
}

// Written as negated comparisons so that a real that is not a number fails either bound.
template <typename Number>
std::int32_t bounds_code(Number value, std::optional<Number> lower, std::optional<Number> upper) {
    if (lower && !(value >= *lower)) return 2;
    if (upper && !(value <= *upper)) return 3;
    return 0;
}

template <typename Number>
std::int32_t validate_number(std::string_view text, Number& value, std::optional<Number> lower,
                             std::optional<Number> upper) {
    const std::optional<Number> read = read_one_number<Number>(text);
    if (!read) return 1;
    value = *read;
    return bounds_code(value, lower, upper);
}

}  // namespace

std::int32_t validate_real(std::string_view text, double& value, std::optional<double> lower,
                           std::optional<double> upper) {
    return validate_number(text, value, lower, upper);
}

std::int32_t validate_integer(std::string_view text, std::int32_t& value, std::optional<std::int32_t> lower,
                              std::optional<std::int32_t> upper) {
    return validate_number(text, value, lower, upper);
}

std::int32_t validate_logical(std::string_view text, bool& value) {
    std::string word(significant_part(text));
    r02case(word, -1);
    static constexpr std::array<std::string_view, 4> no_words{"f", "false", "n", "no"};
    static constexpr std::array<std::string_view, 5> yes_words{"t", "true", "y", "ye", "yes"};
    const bool is_no = std::ranges::find(no_words, word) != no_words.end();
    const bool is_yes = std::ranges::find(yes_words, word) != yes_words.end();
    if (!is_no && !is_yes) return 1;
    value = is_yes;
    return 0;
}

}  // namespace util
