#include "util/text_to_number.hpp"

#include <cstdlib>
#include <string>

#include "util/build_variant.hpp"
#include "util/machine_constants.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

// The decimal scanner of r02c2r1 and the digit helpers it is built on.

namespace util {

namespace {

// Longest text, spaces removed, that the scanner accepts: the counts of digits and
// decimal places stay far from the range limits of doubles.
constexpr std::size_t longest_number_text = 256;

struct MachineLimits {
    double smallest;  // smallest positive double
    double largest;   // largest double
    int min_exp;      // integer part of log10(smallest), -307 for IEEE doubles
    int max_exp;      // integer part of log10(largest), 308 for IEEE doubles
};

const MachineLimits& machine_limits() {
    static const MachineLimits limits{x02rmdc(3), x02rmdc(4), x02imdc(9), x02imdc(10)};
    return limits;
}

// 10^n for n >= 0, by repeated squaring.
double power_of_ten(int n) {
    double result = 1.0;
    double factor = 10.0;
    for (; n > 0; n /= 2) {
        if (n % 2 == 1) result *= factor;
        factor *= factor;
    }
    return result;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct Scan {
    double value = 0.0;
    std::string_view fault;  // the fault's words; empty when the text is a number
};

Scan fault(std::string_view words) { return Scan{0.0, words}; }

enum class NumberPart { integer, fraction, exponent };

// Scans a text without spaces that is neither empty nor a lone sign. The mantissa f is
// accumulated digit by digit; k counts its decimal places before the point (negative for
// zeros right after it), so that f * 10^(-k) is the mantissa normalised below 1.
Scan scan_number(std::string_view text, const MachineLimits& limits) {
    bool negative = false;
    int signs = 0;
    std::size_t next = 0;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        signs = 1;
        next = 1;
    }
    NumberPart part = NumberPart::integer;
    double f = 0.0;
    int k = 0;
    int j = 0;
    int e = 0;
    int s = 1;
    int exponent_chars = 0;
    int digits = 0;
    // outplot's build reads a decimal comma as well as a decimal point.
    const bool comma_is_point = build_variant().decimal_comma;
    for (; next < text.size(); ++next) {
        const char c = upper(text[next]);
        const int d = r02c2d1(std::string_view(&c, 1));
        if (c == '.' || (comma_is_point && c == ',')) {
            if (part != NumberPart::integer) return fault("Period dot is not unique:");
            part = NumberPart::fraction;
        } else if (c == 'D' || c == 'E') {
            if (part == NumberPart::exponent) return fault("Exponent character is not unique:");
            if (digits == 0) return fault("No digits in the string:");
            part = NumberPart::exponent;
        } else if (c == '-' || c == '+') {
            ++signs;
            if (signs > 1 && digits == 0) {
                return fault(c == '-' ? "No digits in the string:" : "Not a numeric format:");
            }
            // A sign after the mantissa starts the exponent, with or without a letter.
            part = NumberPart::exponent;
            ++exponent_chars;
            if (exponent_chars > 1) return fault("Exponent sign in not unique:");
            if (c == '-') s = -1;
        } else if (d >= 0) {
            ++digits;
            if (part == NumberPart::integer) {
                if (f != 0.0 || d != 0) {  // leading zeros are skipped
                    ++k;
                    f = 10.0 * f + d;
                }
            } else if (part == NumberPart::fraction) {
                ++j;
                if (f == 0.0 && d == 0) {
                    --k;
                } else {
                    f += d * (1.0 / power_of_ten(j));
                }
            } else {
                ++exponent_chars;
                e = 10 * e + d;
                if (e > limits.max_exp) return fault("Exponent overflow in");
            }
        } else {
            return fault("String is not a number:");
        }
    }

    const double m = k == 0 ? f : (k > 0 ? f * (1.0 / power_of_ten(k)) : f * power_of_ten(-k));
    const int magnitude = k == 0 ? e : std::abs(k + s * e);
    const int limit = s == -1 ? -limits.min_exp : limits.max_exp;
    if (magnitude == limit || magnitude == limit + 1) {
        if (s == -1) {
            double lowest = limits.smallest;
            for (int n = 0; n < limit; ++n) lowest *= 10.0;
            if (m < lowest) return fault("Float-point (mantissa) underflow in");
        } else {
            double highest = limits.largest;
            for (int n = 0; n <= limit; ++n) highest /= 10.0;
            if (m > highest) return fault("Float-point (mantissa) overflow in");
        }
    } else if (magnitude > limit) {
        return fault("Float-point (exponent) overflow in");
    }

    double value = f;
    for (int n = 0; n < e; ++n) value = s == 1 ? value * 10.0 : value / 10.0;
    return Scan{negative ? -value : value, {}};
}

// The two console lines that describe a failed conversion of `text` (spaces removed).
void report_fault(std::string_view words, std::string_view text) {
    const std::string line = message_head("R02C2R1", 'E') + std::string(words) + " \"" +
                             std::string(text) + "\".";
    i05mes(fixed_text(line, 80));
    i05mes(std::string(13, ' ') + "No conversion is possible.");
}

}  // namespace

double r02c2r1(std::string_view text, int& ierr) {
    const MachineLimits& limits = machine_limits();
    const bool messages_wanted = ierr < -9;
    std::string work(text);
    int length = 0;
    r02rmsp(work, length);
    work.resize(static_cast<std::size_t>(length));
    if (length == 0) {
        ierr = 2;
        return 0.0;
    }

    Scan scan;
    ierr = 0;
    if (work.size() > longest_number_text) {
        scan = fault("String is too long:");
    } else if (work == "-" || work == "+") {
        ierr = -2;
        scan = fault("No digits in the string:");
    } else {
        scan = scan_number(work, limits);
    }
    if (scan.fault.empty()) return scan.value;

    if (ierr == 0) ierr = -1;
    if (messages_wanted) report_fault(scan.fault, work);
    return 0.0;
}

int r02c2d1(std::string_view ch) {
    if (ch.empty() || ch[0] < '0' || ch[0] > '9') return -1;
    return ch[0] - '0';
}

char r02d2c1(int digit) { return digit >= 0 && digit <= 9 ? static_cast<char>('0' + digit) : '*'; }

}  // namespace util
