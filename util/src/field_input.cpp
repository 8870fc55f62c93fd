#include "field_input.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace util {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equals_ignoring_case(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (upper(text[i]) != upper(word[i])) return false;
    }
    return true;
}

std::string without_blanks(std::string_view field) {
    std::string text;
    for (const char c : field) {
        if (c != ' ') text.push_back(c);
    }
    return text;
}

bool parse_integer(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    if (i == text.size()) return false;
    // The magnitude may reach 2^31 for the most negative value.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i])) return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) return false;
    }
    if (!negative && magnitude == limit) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// A real number taken apart: its value is ±digits x 10^exponent, or a special value.
struct RealText {
    enum class Kind { number, infinity, not_a_number };
    Kind kind = Kind::number;
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

// Exponents are clamped here: anything beyond is out of every range anyway, and the clamp
// keeps the arithmetic from overflowing.
constexpr long long max_exponent = 1000000000;

// An optional sign, digits with at most one point, and an optional exponent: "E" or "D"
// (either case) with an optional sign, or a sign alone, followed by digits. Without a point
// the last `implied_decimals` digits are decimals. Also "Inf", "Infinity", "NaN" and
// "NaN(text)".
std::optional<RealText> scan_real(std::string_view text, std::optional<int> implied_decimals) {
    RealText real;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) real.negative = text[i++] == '-';
    const std::string_view rest = text.substr(i);
    if (equals_ignoring_case(rest, "inf") || equals_ignoring_case(rest, "infinity")) {
        real.kind = RealText::Kind::infinity;
        return real;
    }
    if (rest.size() >= 3 && equals_ignoring_case(rest.substr(0, 3), "nan") &&
        (rest.size() == 3 || (rest[3] == '(' && rest.back() == ')'))) {
        real.kind = RealText::Kind::not_a_number;
        return real;
    }
    bool point = false;
    long long decimals = 0;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i])) {
            real.digits.push_back(text[i]);
            if (point) ++decimals;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (real.digits.empty()) return std::nullopt;
    if (i < text.size()) {
        const char letter = upper(text[i]);
        if (letter == 'E' || letter == 'D') {
            ++i;
        } else if (text[i] != '+' && text[i] != '-') {
            return std::nullopt;  // a sign alone may also start the exponent
        }
        bool exponent_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponent_negative = text[i++] == '-';
        }
        if (i == text.size()) return std::nullopt;
        for (; i < text.size(); ++i) {
            if (!is_digit(text[i])) return std::nullopt;
            real.exponent = std::min(real.exponent * 10 + (text[i] - '0'), max_exponent);
        }
        if (exponent_negative) real.exponent = -real.exponent;
    }
    real.exponent -= decimals;
    if (!point && implied_decimals) real.exponent -= *implied_decimals;
    return real;
}

// Whether a number that std::from_chars found out of range is too large (rather than too
// small) for the type: its decimal magnitude is then far above 1.
bool too_large(const RealText& real) {
    const std::size_t first = real.digits.find_first_not_of('0');
    if (first == std::string::npos) return false;
    const auto significant = static_cast<long long>(real.digits.size() - first);
    return real.exponent + significant > 0;
}

// Rounds correctly to the variable's own type (a float is not rounded twice through a
// double). Too small a magnitude underflows to zero; too large is no value of the type.
template <typename Real>
bool convert_real(const std::optional<RealText>& real, Real& value) {
    if (!real) return false;
    Real result{};
    switch (real->kind) {
        case RealText::Kind::infinity: result = std::numeric_limits<Real>::infinity(); break;
        case RealText::Kind::not_a_number: result = std::numeric_limits<Real>::quiet_NaN(); break;
        case RealText::Kind::number: {
            const std::string text = real->digits + "e" + std::to_string(real->exponent);
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), result);
            if (error == std::errc::result_out_of_range) {
                if (too_large(*real)) return false;
                result = 0;
            } else if (error != std::errc() || end != text.data() + text.size()) {
                return false;
            }
            break;
        }
    }
    value = real->negative ? -result : result;
    return true;
}

template <typename Real>
bool read_real_field_as(std::string_view field, int decimals, Real& value) {
    const std::string text = without_blanks(field);
    if (text.empty()) {
        value = 0;
        return true;
    }
    return convert_real(scan_real(text, decimals), value);
}

}  // namespace

bool read_integer_field(std::string_view field, std::int32_t& value) {
    const std::string text = without_blanks(field);
    if (text.empty()) {
        value = 0;
        return true;
    }
    return parse_integer(text, value);
}

bool read_real_field(std::string_view field, int decimals, double& value) {
    return read_real_field_as(field, decimals, value);
}

bool read_real_field(std::string_view field, int decimals, float& value) {
    return read_real_field_as(field, decimals, value);
}

void read_text_field(std::string_view field, std::string& variable) {
    const std::size_t length = variable.size();
    if (field.size() >= length) {
        variable.assign(field.substr(field.size() - length));
    } else {
        variable.assign(field);
        variable.resize(length, ' ');
    }
}

bool read_integer_value(std::string_view text, std::int32_t& value) {
    return parse_integer(text, value);
}

bool read_real_value(std::string_view text, double& value) {
    return convert_real(scan_real(text, std::nullopt), value);
}

bool read_real_value(std::string_view text, float& value) {
    return convert_real(scan_real(text, std::nullopt), value);
}

bool read_logical_value(std::string_view text, bool& value) {
    const std::size_t first = (!text.empty() && text[0] == '.') ? 1 : 0;
    if (first >= text.size()) return false;
    const char letter = upper(text[first]);
    if (letter != 'T' && letter != 'F') return false;
    value = letter == 'T';
    return true;
}

}  // namespace util
