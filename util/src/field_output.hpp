#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The characters of single output fields. Each field function returns exactly `width`
// characters (asterisks when the value does not fit), or for a width of 0 as many as
// the value needs.

namespace util {

std::string integer_field(std::int64_t value, int width, int min_digits);  // Iw.m, I0
std::string fixed_field(double value, int width, int decimals);            // Fw.d, F0.d
std::string exponent_field(double value, int width, int digits);           // Ew.d
std::string general_field(double value, int width, int digits);            // Gw.d
std::string text_field(std::string_view text, int width);                  // Aw

// List-directed fields.
std::string list_integer_field(std::int64_t value, int width);
std::string list_double_field(double value);
std::string list_float_field(float value);

}  // namespace util
