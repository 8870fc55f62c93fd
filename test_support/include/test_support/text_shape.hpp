#pragma once

#include <cctype>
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

}  // namespace test_support
