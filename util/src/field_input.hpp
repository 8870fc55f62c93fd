#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Conversions of the characters of one input field or list-directed value. Each returns
// false, leaving the variable as it was, when the characters are not a value of its kind.

namespace util {

// Iw: blanks anywhere are ignored and an all-blank field is 0; an optional sign and digits.
bool read_integer_field(std::string_view field, std::int32_t& value);
// Fw.d, Ew.d, Gw.d: blanks ignored, all-blank is 0; without a decimal point the last
// `decimals` digits are the decimals.
bool read_real_field(std::string_view field, int decimals, double& value);
bool read_real_field(std::string_view field, int decimals, float& value);
// Aw: a field at least as long as the variable fills it with its rightmost characters; a
// shorter one is stored left-justified and blank-filled.
void read_text_field(std::string_view field, std::string& variable);

// List-directed values: no blanks inside and no implied decimals.
bool read_integer_value(std::string_view text, std::int32_t& value);
bool read_real_value(std::string_view text, double& value);
bool read_real_value(std::string_view text, float& value);
// "T", "F", ".TRUE.", ".FALSE.": an optional point, then T or F; further letters ignored.
bool read_logical_value(std::string_view text, bool& value);

}  // namespace util
