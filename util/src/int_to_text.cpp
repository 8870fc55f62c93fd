/*
 * Writes the decimal digits of a 32-bit integer into a text of fixed length through fixed_text,
 * setting lused to the number of digits; an empty text gives ierr -2.
 */
#include "util/int_to_text.hpp"

#include "util/messages.hpp"
#include "util/text.hpp"

namespace util {

void r02i2c1(std::int32_t value, std::string& text, int& lused, int& ierr) {
    ierr = 0;
    lused = static_cast<int>(text.size());
    if (text.empty()) {
        i05mes("R02I2C1 --E- Zero string length dimensioned.");
        ierr = -2;
        lused = 0;
        return;
    }
    const std::string digits = std::to_string(value);
    // For example -12345 needs 6 places, so a 5-character text gets "*" and ierr -4, and lused
    // keeps the full length.
    if (digits.size() > text.size()) {
        text = fixed_text("*", text.size());
        ierr = -4;
        return;
    }
    text = fixed_text(digits, text.size());
    lused = static_cast<int>(digits.size());
}

}  // namespace util
