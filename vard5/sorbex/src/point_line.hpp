#pragma once

#include <optional>
#include <string_view>

namespace sorbex {

struct PointValues {
    double x;
    double y;
    double y_err;
};

// The point a line of a data file holds: its first two words are s and I, a third word that is a
// number is the standard deviation of I (0 otherwise). No point when the first two words are not
// both numbers.
std::optional<PointValues> point_of_line(std::string_view line);

}  // namespace sorbex
