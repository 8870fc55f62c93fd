/*
 * Left-justifies fixed-length texts and strips one enclosing pair of equal characters from a set,
 * such as quotes, left-justifying first so that the pair stands at the text's ends.
 */
#include <string>

#include "outplot/command_line.hpp"
#include "outplot/text.hpp"
#include "util/text.hpp"

namespace outplot {

void R02LJUST(std::string& text, int& length) {
    R02NORM(text, norm_skip_blanks, norm_skip_blanks, norm_keep_inner, case_none, length);
}

bool R02ENCL(std::string_view text, std::string_view set, char& first, char& last, int& first_position,
             int& last_position, int case_mode) {
    R02FLSC(text, first, last, first_position, last_position, case_mode);
    // Equal positions mean a blank text (both 0) or a single non-blank character, and neither can
    // be an enclosing pair.
    if (first_position == last_position) return false;
    const std::string_view members = util::significant_part(set);
    return members.find(first) != std::string_view::npos && last == first;
}

void R02UNQ(std::string& text, std::string_view set, char& opening, int& length) {
    opening = ' ';
    if (util::lencs(set) == 0) return;
    char first = ' ';
    char last = ' ';
    int first_position = 0;
    int last_position = 0;
    if (!R02ENCL(text, set, first, last, first_position, last_position, case_none)) {
        length = util::lencs(text);
        return;
    }
    R02LJUST(text, length);
    opening = first;
    // Only the two enclosing characters are left, as in a bare "", so the result is a blank text
    // of length 0.
    if (length < 3) {
        util::r02clear(text);
        length = 0;
        return;
    }
    const auto old_length = static_cast<std::size_t>(length);
    // The inner part moves left one place and two blanks refill the end, so the size stays the
    // same: "ab" with its quotes, length 4, becomes ab with length 2.
    text.replace(0, old_length, text.substr(1, old_length - 2) + "  ");
    length -= 2;
}

}  // namespace outplot
