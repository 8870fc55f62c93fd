#include "util/number_to_text.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "util/machine_constants.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

namespace util {

namespace {

// What the converter needs to know of one precision.
struct Arithmetic {
    int max_digits;      // longest mantissa worth writing
    int exponent_limit;  // largest decimal exponent accepted
    int exponent_width;  // digits of the fixed-width exponent of layout 0
    double smallest;     // magnitudes below it are written as zero
};

struct MachineLimits {
    Arithmetic double_precision;
    Arithmetic single_precision;
    double eps;
};

// Fetched at the first conversion and kept for the rest of the process.
const MachineLimits& machine_limits() {
    static const MachineLimits limits = [] {
        const auto arithmetic = [](int digits, int digit_cap, double log_safe_large, double smallest) {
            const int exponent_limit = static_cast<int>(log_safe_large + 1.0);
            return Arithmetic{std::min(digits, digit_cap), exponent_limit,
                              static_cast<int>(std::log10(exponent_limit)) + 1, smallest};
        };
        return MachineLimits{arithmetic(x02imdc(4), 16, x02rmdc(9), x02rmdc(3)),
                             arithmetic(x02imdcs(4), 8, x02rmdcs(9), x02rmdcs(3)), x02rmdc(2)};
    }();
    return limits;
}

// The field widths: digits before the point of the exponent form, and the rest.
struct Fields {
    int integer;
    int fraction;
};

// The result of one conversion attempt; code 0, -3 (a value too small for the layout) or -4.
struct Conversion {
    std::string text;
    int code;
};

const Conversion too_wide{"*", -4};

// Takes `excess` digits from the fraction field as far as it goes, then from the integer
// field (which may become negative; the caller checks).
void take_excess(Fields& fields, std::int64_t excess) {
    const std::int64_t from_fraction = std::min<std::int64_t>(excess, fields.fraction);
    fields.fraction -= static_cast<int>(from_fraction);
    fields.integer -= static_cast<int>(excess - from_fraction);
}

// Digit count of layouts 2 and 3, which depends on the decimal exponent; `digits` is the
// count the fields give.
int digit_count(int layout, int exponent, const Fields& fields, int digits, int max_digits) {
    if (layout == 2) {
        if (exponent < 0) return exponent + fields.fraction;
        if (exponent < fields.integer) return std::min(max_digits, exponent + fields.fraction);
    }
    if (layout == 3 && exponent < 0) return digits + exponent;
    return digits;
}

// |value| = mantissa * 10^exponent with 0.1 <= mantissa < 1.
struct Scaled {
    double mantissa;
    int exponent;
};

std::optional<Scaled> scale(double magnitude, const Arithmetic& arithmetic, double eps) {
    if (!std::isfinite(magnitude)) return std::nullopt;
    double t = std::log10(magnitude);
    // The nudge lifts a logarithm that rounds to just below a whole number.
    t += eps * t;
    int exponent = static_cast<int>(t) + (t >= 0.0 ? 1 : 0);
    if (std::abs(exponent) > arithmetic.exponent_limit) return std::nullopt;
    // At the limit 10^-exponent alone would leave the normal range.
    const int half = exponent / 2;
    double mantissa = std::abs(exponent) == arithmetic.exponent_limit
                          ? magnitude * std::pow(10.0, -half) * std::pow(10.0, half - exponent)
                          : magnitude * std::pow(10.0, -exponent);
    if (10.0 * mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
    }
    if (static_cast<int>(10.0 * mantissa) == 0) {
        mantissa *= 10.0;
        --exponent;
    }
    return Scaled{mantissa, exponent};
}

bool rounds_up(double rest, int digits, int max_digits) {
    return rest >= (digits < max_digits ? 0.449999999999 : 0.7);
}

// The decimal digits of a number and the position of its point: 0.d1d2... * 10^exponent.
struct Digits {
    std::string digits;
    int exponent;
};

// Adds one unit in the last place; all nines become 1 and zeros with the exponent one up.
void round_up(Digits& number) {
    for (auto digit = number.digits.rbegin(); digit != number.digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    const std::size_t zeros_after = number.digits.empty() ? 0 : number.digits.size() - 1;
    number.digits.assign(1, '1').append(zeros_after, '0');
    ++number.exponent;
}

Digits take_digits(Scaled scaled, int count, int max_digits) {
    Digits number{std::string(), scaled.exponent};
    double rest = scaled.mantissa;
    for (int i = 0; i < count; ++i) {
        rest *= 10.0;
        const int digit = static_cast<int>(rest);
        rest -= digit;
        number.digits.push_back(static_cast<char>('0' + digit));
    }
    if (rounds_up(rest, count, max_digits)) round_up(number);
    return number;
}

std::size_t count_of(int count) { return static_cast<std::size_t>(std::max(count, 0)); }

std::string zero_layout(int format, const Fields& fields, const Arithmetic& arithmetic) {
    if (format < 0) return "0";
    std::string text;
    switch (format) {
        case 0:
            text.append(" ").append(count_of(fields.integer), '0').append(".");
            text.append(count_of(fields.fraction), '0').append("e+");
            return text.append(count_of(arithmetic.exponent_width), '0');
        case 1: return "0.0";
        default: return text.append("0.").append(count_of(fields.fraction), '0');
    }
}

// The digits with the point after the first `exponent` of them.
std::string fixed_form(const Digits& number, int layout, const Fields& fields) {
    const std::string& digits = number.digits;
    const int count = static_cast<int>(digits.size());
    const int point = number.exponent;
    std::string text;
    if (point <= 0) {
        const bool leading_zero = (layout == 1 || layout == 2) && fields.integer > 0;
        return text.append(leading_zero ? "0." : ".").append(count_of(-point), '0').append(digits);
    }
    if (point < count) {
        const auto split = static_cast<std::size_t>(point);
        return text.append(digits, 0, split).append(".").append(digits, split);
    }
    return text.append(digits).append(count_of(point - count), '0').append(".");
}

// The digits with the point after the first ncIntW of them and the decimal exponent;
// nullopt when the exponent needs more digits than the arithmetic allows.
std::optional<std::string> exponent_form(const Digits& number, int layout, const Fields& fields,
                                         const Arithmetic& arithmetic) {
    const auto split = std::min(static_cast<std::size_t>(fields.integer), number.digits.size());
    std::string text = fields.integer == 0 ? std::string("0.") : number.digits.substr(0, split) + ".";
    text.append(number.digits, fields.integer == 0 ? 0 : split);
    const int exponent = number.exponent - fields.integer;
    const std::string magnitude = std::to_string(std::abs(exponent));
    const auto width = static_cast<std::size_t>(arithmetic.exponent_width);
    if (magnitude.size() > width) return std::nullopt;
    const std::string sign = exponent < 0 ? "-" : "+";
    if (layout == 0) return text.append("e").append(sign).append(width - magnitude.size(), '0').append(magnitude);
    if (exponent != 0) text.append("e").append(sign).append(magnitude);
    return text;
}

// The layout step: chooses the fixed or the exponent form and adds the sign position; "*"
// (-4) for more integer digits than layouts 2 and 3 allow.
Conversion r2c_expres(const Digits& number, int layout, const Fields& fields,
                      const Arithmetic& arithmetic, bool negative) {
    const int count = static_cast<int>(number.digits.size());
    const int exponent = number.exponent;
    bool fixed = true;
    if (layout == 0) {
        fixed = false;
    } else if (layout == 1) {
        fixed = exponent >= 0 && exponent <= count;
    } else if (exponent > fields.integer && (layout == 2 || exponent > count)) {
        return too_wide;
    }
    std::string text = negative ? "-" : (layout == 0 ? " " : "");
    if (fixed) {
        text += fixed_form(number, layout, fields);
    } else if (const auto exponent_text = exponent_form(number, layout, fields, arithmetic)) {
        text += *exponent_text;
    } else {
        return too_wide;
    }
    return {text, 0};
}

// One conversion with the given fields (steps 2 to 9 before the length check).
Conversion convert(double value, Fields& fields, int format, const Arithmetic& arithmetic,
                   double eps, int& warning) {
    const std::int64_t wanted_digits = static_cast<std::int64_t>(fields.integer) + fields.fraction;
    if (wanted_digits > arithmetic.max_digits) {
        warning = 2;
        take_excess(fields, wanted_digits - arithmetic.max_digits);
    }
    const int digits = fields.integer + fields.fraction;
    if (std::fabs(value) < arithmetic.smallest) return {zero_layout(format, fields, arithmetic), 0};
    const auto scaled = scale(std::fabs(value), arithmetic, eps);
    if (!scaled) return too_wide;

    const int layout = std::abs(format);
    const int count = digit_count(layout, scaled->exponent, fields, digits, arithmetic.max_digits);
    if (count < 0 || (count == 0 && !rounds_up(scaled->mantissa, 0, arithmetic.max_digits))) {
        return {zero_layout(format, fields, arithmetic), -3};
    }
    Digits number = take_digits(*scaled, count, arithmetic.max_digits);
    // A carry into a new leading digit moves the exponent; layouts 2 and 3 then show one
    // digit more (a zero) so that they keep their decimals ("0.100", not "0.10").
    const int wanted = digit_count(layout, number.exponent, fields, digits, arithmetic.max_digits);
    const int shown = static_cast<int>(number.digits.size());
    number.digits.append(static_cast<std::size_t>(std::max(wanted - shown, 0)), '0');
    return r2c_expres(number, layout, fields, arithmetic, value < 0.0);
}

// Shortens the fields by `excess` characters; false when no usable fields remain.
bool shorten(Fields& fields, std::size_t excess) {
    take_excess(fields, static_cast<std::int64_t>(excess));
    return fields.integer >= 0 && fields.integer + fields.fraction > 0;
}

int magnitude_of(int width) { return width == INT_MIN ? INT_MAX : std::abs(width); }

void show(std::string& text, std::string_view shown, int& lenStr) {
    text = fixed_text(shown, text.size());
    lenStr = static_cast<int>(std::min(shown.size(), text.size()));
}

}  // namespace

void r02r2c1(double value, std::string& text, int ncIntW, int ncFrcW, int& lenStr, int iPrec,
             int iFmt, int& ierr) {
    if (text.empty()) {
        ierr = -2;
        lenStr = 0;
        return;
    }
    if (static_cast<std::int64_t>(ncIntW) + ncFrcW < 1) {
        ierr = -1;
        show(text, "*", lenStr);
        return;
    }
    int warning = 0;
    if (iFmt < -3 || iFmt > 3) {
        warning = 1;
        iFmt = 1;
    }
    if (ncIntW < 0 || ncFrcW < 0) {
        warning = 10;
        ncIntW = magnitude_of(ncIntW);
        ncFrcW = magnitude_of(ncFrcW);
    }
    if (std::isnan(value)) {
        ierr = 5;
        show(text, "NAN", lenStr);
        return;
    }

    const MachineLimits& limits = machine_limits();
    const Arithmetic& arithmetic = iPrec == 1 ? limits.single_precision : limits.double_precision;
    Fields fields{ncIntW, ncFrcW};
    for (int shortenings = 0;; ++shortenings) {
        const Conversion conversion = convert(value, fields, iFmt, arithmetic, limits.eps, warning);
        if (conversion.code == -4) {
            ierr = -4;
            show(text, conversion.text, lenStr);
            return;
        }
        if (conversion.text.size() <= text.size()) {
            ierr = conversion.code != 0 ? conversion.code : warning;
            show(text, conversion.text, lenStr);
            return;
        }
        if (shortenings == 2 || !shorten(fields, conversion.text.size() - text.size())) {
            ierr = -3;
            show(text, "*", lenStr);
            return;
        }
        warning = 3;
    }
}

void r02r2c3(std::string& text, double value, int& lenStr, int iFmt, int& ierr) {
    if (text.empty()) {
        ierr = -2;
        lenStr = 0;
        return;
    }
    const bool messages_wanted = ierr < -5;
    std::string work(32, ' ');
    r02r2c1(value, work, 1, 3, lenStr, 2, iFmt, ierr);
    if (static_cast<std::size_t>(lenStr) > text.size()) {
        if (messages_wanted) i05mes(message_head("R02R2C3", 'E') + "Unsufficient length of R02R2C3.");
        ierr = -3;
        show(text, "*", lenStr);
        return;
    }
    text = fixed_text(std::string_view(work).substr(0, static_cast<std::size_t>(lenStr)), text.size());
}

}  // namespace util
