/*
 * Converts text to an int under R02C2I1's status rules. A Conversion holds the text cut to 32
 * characters with its blanks removed. run scans it for a sign and digits. When it meets a
 * real-number mark, it checks that the real value is a whole number in range, rewrites the work
 * text as that number's digits and scans again. accumulate then builds the value. R02C2I1 writes a
 * message line only when the caller's status on entry was -10 or less and the conversion left both
 * a nonzero status and a message.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "outplot/text.hpp"
#include "util/machine_constants.hpp"
#include "util/messages.hpp"
#include "util/number_to_text.hpp"
#include "util/text.hpp"
#include "util/text_to_number.hpp"

namespace outplot {

namespace {

constexpr std::size_t work_length = 32;
// A caller's status at or below this value on entry turns messages on.
constexpr int message_switch = -10;
constexpr std::size_t message_length = 79;

constexpr std::string_view empty_text = " --E- Empty input string assumes zero, ";
constexpr std::string_view not_a_number = " --E- Not a number:";
constexpr std::string_view not_an_integer = " --W- Not an integer number:";
constexpr std::string_view below_one = " --E- Not an integer number:";
constexpr std::string_view overflow = " --E- Integer overflow at";
constexpr std::string_view too_many_digits = " --E- Too many significant digits in";

struct IntegerLimits {
    int largest;
    int digits;
};

const IntegerLimits& integer_limits() {
    static const IntegerLimits limits{util::x02imdc(12), util::x02imdc(13)};
    return limits;
}

// Any of these marks an exponent or a decimal point, so the text is read as a real number instead.
bool is_real_mark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == '.'; }

// One conversion: the work text, the status and the message text chosen so far.
class Conversion {
public:
    explicit Conversion(std::string_view text) : work_(util::fixed_text(text, work_length)) {
        util::r02rmsp(work_, length_);
    }

    int run(int& status) {
        status = 0;
        // An empty text gives 0 with status 2 and the empty-input message.
        if (length_ == 0) return fail(2, empty_text, status);
        for (;;) {
            const Scan scan = scan_digits(status);
            // After a real form has been rewritten as digits, the loop scans the new text. A
            // failing rescan replaces status 1 with its own code.
            if (scan == Scan::real_form) {
                if (!replace_by_real_digits(status)) return 0;
                continue;
            }
            if (scan == Scan::failed) return 0;
            return accumulate(status);
        }
    }

    std::string_view message() const { return message_; }

private:
    enum class Scan { digits, real_form, failed };

    // Returns 0 so that callers can return its result directly as the converted value.
    int fail(int code, std::string_view text, int& status) {
        status = code;
        message_ = text;
        return 0;
    }

    std::string_view digits_text() const { return std::string_view(work_).substr(0, static_cast<std::size_t>(length_)); }

    Scan scan_digits(int& status) {
        significant_ = 0;
        zero_seen_ = false;
        sign_ = 1;
        for (int i = 0; i < length_; ++i) {
            const char c = work_[static_cast<std::size_t>(i)];
            if (is_real_mark(c)) {
                // A lone mark such as "." is not a number (-3). A longer text containing a mark
                // goes to the real conversion.
                if (length_ == 1) {
                    fail(-3, not_a_number, status);
                    return Scan::failed;
                }
                return Scan::real_form;
            }
            if (c >= '0' && c <= '9') {
                // Leading zeros are not counted as significant. zero_seen_ lets "000" give 0
                // instead of not-a-number. For example, "007" has 1 significant digit.
                if (c == '0' && significant_ == 0) {
                    zero_seen_ = true;
                } else if (++significant_ > integer_limits().digits) {
                    fail(-2, too_many_digits, status);
                    return Scan::failed;
                }
                continue;
            }
            // A sign is accepted only in the first position. A sign anywhere else falls through to
            // the not-a-number failure (-1).
            if (i == 0 && (c == '-' || c == '+')) {
                sign_ = c == '-' ? -1 : 1;
                continue;
            }
            fail(-1, not_a_number, status);
            return Scan::failed;
        }
        return Scan::digits;
    }

    // The work text holds a real form: checks that it holds an integer and puts that
    // integer's digits in its place. False when the conversion has failed.
    bool replace_by_real_digits(int& status) {
        int ierr = 0;
        const double x = util::r02c2r1(digits_text(), ierr);
        // A real text that does not convert gives -1 with an empty message, so R02C2I1 writes
        // nothing.
        if (ierr != 0) {
            status = -1;
            message_ = {};
            return false;
        }
        int aint_status = 0;
        const double whole = R02AINT(x, aint_status);
        // The fraction test is relative to the size of x. For 12.5, |x - whole| = 0.5 exceeds
        // 12.5/1e10, so status 1 and a warning are set, but the conversion continues.
        if (aint_status != 0 || std::abs(x) / 1e10 < std::abs(x - whole)) fail(1, not_an_integer, status);
        if (std::abs(x) > static_cast<double>(integer_limits().largest)) {
            fail(-2, overflow, status);
            return false;
        }
        // Values below 1 in size are rejected (-4). "0.5" fails here, and so does "0.0", even
        // though "0" alone converts to 0.
        if (std::abs(x) < 1) {
            fail(-4, below_one, status);
            return false;
        }
        std::string written(work_length, ' ');
        int written_length = 0;
        int write_status = 0;
        constexpr int fixed_point = 2;
        util::r02r2c1(x, written, integer_limits().digits, 0, written_length, 0, fixed_point, write_status);
        // Only the characters before the decimal point are kept, and never more than
        // written_length of them.
        const std::size_t point = written.find('.');
        const std::string_view integer_digits =
            std::string_view(written).substr(0, std::min(point, static_cast<std::size_t>(written_length)));
        work_ = util::fixed_text(integer_digits, work_length);
        util::r02rmsp(work_, length_);
        // Status 1 marks a value that was read from a real form. A message set at the fraction
        // test stays attached to it.
        status = 1;
        return true;
    }

    int accumulate(int& status) {
        // With no significant digits, "0" or "-0" gives 0 with status unchanged, while a bare sign
        // gives -3.
        if (significant_ == 0) {
            if (!zero_seen_) return fail(-3, not_a_number, status);
            return 0;
        }
        std::int64_t value = 0;
        for (const char c : digits_text()) {
            if (c < '0' || c > '9') continue;
            value = value * 10 + (c - '0');
            // Overflow is checked after each digit. value is 64-bit, so value * 10 + 9 cannot wrap
            // before the comparison.
            if (value > integer_limits().largest) return fail(-2, overflow, status);
        }
        return static_cast<int>(value) * sign_;
    }

    std::string work_;
    int length_ = 0;
    int significant_ = 0;
    bool zero_seen_ = false;
    int sign_ = 1;
    std::string_view message_;
};

}  // namespace

int R02C2I1(std::string_view text, int& status) {
    const bool messages = status <= message_switch;
    Conversion conversion(text);
    const int value = conversion.run(status);
    // The message line is the routine name, the message, and the significant part of the text in
    // double quotes, cut to 79 characters.
    if (messages && status != 0 && !conversion.message().empty()) {
        std::string line = "R02C2I1";
        line += conversion.message();
        line += " \"";
        line += util::significant_part(text);
        line += "\".";
        util::i05mes2(line.substr(0, message_length));
    }
    return value;
}

}  // namespace outplot
