#pragma once

#include <string>
#include <string_view>

#include "test_support/text_shape.hpp"

namespace util::testing_support {

// A regular expression that matches exactly one line of standard error holding `line`.
inline std::string exact_line(std::string_view line) { return "^" + test_support::regex_quoted(line) + "\n$"; }

}  // namespace util::testing_support
