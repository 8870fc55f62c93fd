#include "field_output.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace util {

namespace {

std::string asterisks(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

std::string pad_left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Right-justified in the field, or asterisks when the text does not fit; width 0 leaves
// the text as it is.
std::string right_justify(const std::string& text, int width) {
    if (width == 0) return text;
    const auto w = static_cast<std::size_t>(width);
    return text.size() > w ? asterisks(width) : pad_left(text, w);
}

// The digits of a non-negative number with leading zeros up to `count`.
std::string zero_padded(std::uint64_t number, std::size_t count) {
    std::string digits = std::to_string(number);
    if (digits.size() < count) digits.insert(0, count - digits.size(), '0');
    return digits;
}

// snprintf of one value with a precision, sized to the result: the fixed form of a large
// number has hundreds of digits. The C library rounds correctly, so no digit is truncated.
std::string print(const char* format, int precision, double value) {
    const int size = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// A magnitude above 0 rounded to `count` significant digits d1..dn, so that it equals
// 0.d1d2...dn x 10^exponent with d1 nonzero.
struct Significant {
    std::string digits;
    int exponent = 0;
};

Significant round_significant(double magnitude, int count) {
    const std::string text = print("%#.*e", count - 1, magnitude);  // "d.ddde+xx"
    const std::size_t e = text.find('e');
    return {text.substr(0, 1) + text.substr(2, e - 2), std::atoi(text.c_str() + e + 1) + 1};
}

// NaN and the infinities, in the longest spelling that fits.
std::string special_field(double value, int width) {
    if (std::isnan(value)) return right_justify("NaN", width);
    const std::string sign = value < 0 ? "-" : "";
    const std::string full = sign + "Infinity";
    if (width == 0 || full.size() <= static_cast<std::size_t>(width)) {
        return right_justify(full, width);
    }
    return right_justify(sign + "Inf", width);
}

// List-directed reals: a fixed form for moderate magnitudes, else an exponent form with
// one digit before the point.
struct ListRealLayout {
    int digits;           // significant digits
    int fixed_width;      // the fixed form is right-justified in this width...
    int field_width;      // ...and followed by blanks up to this one
    int exponent_digits;  // exponent form: digits of the exponent
};

std::string list_real_field(double value, const ListRealLayout& layout) {
    if (!std::isfinite(value)) return special_field(value, layout.field_width);
    const std::string sign = value < 0 ? "-" : "";
    const double magnitude = std::fabs(value);
    const auto fixed_width = static_cast<std::size_t>(layout.fixed_width);
    const std::string trailing(static_cast<std::size_t>(layout.field_width - layout.fixed_width),
                               ' ');
    if (magnitude == 0) {
        return pad_left(sign + print("%#.*f", layout.digits - 1, 0.0), fixed_width) + trailing;
    }
    const Significant rounded = round_significant(magnitude, layout.digits);
    if (rounded.exponent >= 0 && rounded.exponent <= layout.digits) {  // [0.1, 10^digits)
        const int decimals = layout.digits - rounded.exponent;
        return pad_left(sign + print("%#.*f", decimals, magnitude), fixed_width) + trailing;
    }
    const int exponent = rounded.exponent - 1;
    const std::string text = sign + rounded.digits.substr(0, 1) + "." + rounded.digits.substr(1) +
                             (exponent < 0 ? "E-" : "E+") +
                             zero_padded(static_cast<std::uint64_t>(std::abs(exponent)),
                                         static_cast<std::size_t>(layout.exponent_digits));
    return pad_left(text, static_cast<std::size_t>(layout.field_width));
}

}  // namespace

std::string integer_field(std::int64_t value, int width, int min_digits) {
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = zero_padded(magnitude, static_cast<std::size_t>(min_digits));
    return right_justify((value < 0 ? "-" : "") + digits, width);
}

std::string fixed_field(double value, int width, int decimals) {
    if (!std::isfinite(value)) return special_field(value, width);
    // A negative value keeps its sign also when it rounds to zero ("-0.00").
    const std::string sign = value < 0 ? "-" : "";
    const std::string body = print("%#.*f", decimals, std::fabs(value));
    const std::string text = sign + body;
    const auto w = static_cast<std::size_t>(width);
    if (width == 0 || text.size() <= w) return right_justify(text, width);
    // Below 1 the leading "0" is dropped when it is the one character too many.
    if (body[0] == '0' && text.size() == w + 1) return sign + body.substr(1);
    return asterisks(width);
}

std::string exponent_field(double value, int width, int digits) {
    if (!std::isfinite(value)) return special_field(value, width);
    if (digits <= 0) return asterisks(width);  // no significant digit to show
    const Significant rounded =
        value == 0 ? Significant{std::string(static_cast<std::size_t>(digits), '0'), 0}
                   : round_significant(std::fabs(value), digits);
    const int magnitude = std::abs(rounded.exponent);
    // Up to 99 "E+nn"; above, the letter gives way to a third digit ("+151"). The exponent
    // of a double never needs a fourth.
    const std::string exponent_sign = rounded.exponent < 0 ? "-" : "+";
    const std::string exponent_part =
        magnitude <= 99
            ? "E" + exponent_sign + zero_padded(static_cast<std::uint64_t>(magnitude), 2)
            : exponent_sign + zero_padded(static_cast<std::uint64_t>(magnitude), 3);
    const std::string sign = value < 0 ? "-" : "";
    const std::string text = sign + "." + rounded.digits + exponent_part;
    if (text.size() < static_cast<std::size_t>(width)) {
        return right_justify(sign + "0." + rounded.digits + exponent_part, width);
    }
    return right_justify(text, width);
}

std::string general_field(double value, int width, int digits) {
    if (!std::isfinite(value)) return special_field(value, width);
    if (digits <= 0) return exponent_field(value, width, digits);
    // k, the digits before the point: 1 for zero, else from the rounded magnitude, which
    // must lie in [0.1, 10^d) for the fixed form.
    int before_point = 1;
    if (value != 0) {
        before_point = round_significant(std::fabs(value), digits).exponent;
        if (before_point < 0 || before_point > digits) return exponent_field(value, width, digits);
    }
    if (width <= 4) return asterisks(width);
    const std::string fixed = fixed_field(value, width - 4, digits - before_point);
    if (fixed.find('*') != std::string::npos) return asterisks(width);
    return fixed + "    ";
}

std::string text_field(std::string_view text, int width) {
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

std::string list_integer_field(std::int64_t value, int width) {
    return pad_left(std::to_string(value), static_cast<std::size_t>(width));
}

std::string list_double_field(double value) { return list_real_field(value, {17, 20, 25, 3}); }

std::string list_float_field(float value) {
    return list_real_field(static_cast<double>(value), {8, 11, 15, 2});
}

}  // namespace util
