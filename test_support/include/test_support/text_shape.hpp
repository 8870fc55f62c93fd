#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

namespace test_support {

// Whether the text has the given shape, character by character: '9' stands for a digit, 'A' for
// an upper-case letter, 'a' for a lower-case one, and every other character for itself. Used to
// check clock stamps, whose digits change from run to run.
inline bool has_shape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool fits = shape[i] == '9'   ? std::isdigit(c) != 0
                          : shape[i] == 'A' ? std::isupper(c) != 0
                          : shape[i] == 'a' ? std::islower(c) != 0
                                            : c == static_cast<unsigned char>(shape[i]);
        if (!fits) return false;
    }
    return true;
}

// The text without its line `number` (counted from 1), every line ended by a line end: used to
// compare output files apart from the line that holds the moment they were written.
inline std::string without_line(const std::string& text, int number) {
    std::istringstream lines(text);
    std::string kept;
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (++count != number) kept += line + "\n";
    return kept;
}

// The text as an extended regular expression that matches exactly it: every character that
// the syntax would take for an operator is escaped.
inline std::string regex_quoted(std::string_view text) {
    std::string pattern;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

}  // namespace test_support
