#include "number_word.hpp"

#include <charconv>
#include <string>
#include <system_error>

namespace sorbex {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

}  // namespace

std::optional<double> number_of_word(std::string_view word) {
    // The word is checked against the grammar while it is rewritten into the one form that
    // std::from_chars reads (no "+" in front, "e" for every exponent), which then rounds the
    // decimal value correctly.
    std::string text;
    std::size_t i = 0;
    if (i < word.size() && is_sign(word[i])) {
        if (word[i] == '-') text.push_back('-');
        ++i;
    }
    bool point = false;
    bool digits = false;
    for (; i < word.size(); ++i) {
        if (is_digit(word[i])) {
            digits = true;
        } else if (word[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        text.push_back(word[i]);
    }
    if (!digits) return std::nullopt;
    if (i < word.size()) {
        if (is_exponent_letter(word[i])) {
            ++i;
        } else if (!is_sign(word[i])) {
            return std::nullopt;
        }
        text.push_back('e');
        if (i < word.size() && is_sign(word[i])) text.push_back(word[i++]);
        const std::size_t exponent_start = i;
        for (; i < word.size() && is_digit(word[i]); ++i) text.push_back(word[i]);
        if (i == exponent_start || i != word.size()) return std::nullopt;
    }
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace sorbex
