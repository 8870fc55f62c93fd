#pragma once

#include <optional>
#include <string_view>

namespace sorbex {

struct PointValues {
    double x;
    double y;
    double y_err;
};

// Takes the next word off the front of `rest` (words are separated by blanks, tabs, commas,
// semicolons and carriage returns); empty when no word is left.
std::string_view next_word(std::string_view& rest);

// The point a line of a plain data file holds: its first two words are s and I, a third word
// that is a number is the standard deviation of I (0 otherwise). No point when the first two
// words are not both numbers.
std::optional<PointValues> point_of_line(std::string_view line);

}  // namespace sorbex
