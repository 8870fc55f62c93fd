#pragma once

#include <string>
#include <string_view>

namespace util::testing_support {

// A regular expression that matches exactly one line of standard error holding `line`.
inline std::string exact_line(std::string_view line) {
    std::string pattern = "^";
    for (char c : line) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "\n$";
}

}  // namespace util::testing_support
