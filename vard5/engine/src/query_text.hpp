#pragma once

#include <string_view>

// Texts of the console queries: prompts and defaults count without their trailing blanks.

namespace vard5::query_detail {

inline std::string_view without_trailing_blanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace vard5::query_detail
