/*
 * Finds and compares the significant characters of texts. util::sigcha gives 1-based positions,
 * with 0 when a text is all blank, and characters are converted one at a time through
 * util::r02case.
 */
#include <string>

#include "outplot/text.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

// r02case works on strings, so a single character is converted through a one-character string.
char converted(char c, int case_mode) {
    std::string one(1, c);
    util::r02case(one, case_mode);
    return one[0];
}

}  // namespace

void R02SIGC(char& character, std::string_view text, char mode, int& position, int case_mode) {
    int first = 0;
    int last = 0;
    util::sigcha(text, first, last);
    // Mode 'R' or 'r' takes the last significant position, and any other mode takes the first.
    position = mode == 'R' || mode == 'r' ? last : first;
    // When the text is all blank, position is 0 and the character is a blank.
    character = position == 0 ? ' ' : converted(text[static_cast<std::size_t>(position - 1)], case_mode);
}

void R02FLSC(std::string_view text, char& first, char& last, int& first_position, int& last_position,
             int case_mode) {
    util::sigcha(text, first_position, last_position);
    if (first_position == 0) {
        first = ' ';
        last = ' ';
        return;
    }
    first = converted(text[static_cast<std::size_t>(first_position - 1)], case_mode);
    // When the text has one significant character, last is set to the already converted first.
    last = first_position == last_position ? first
                                            : converted(text[static_cast<std::size_t>(last_position - 1)], case_mode);
}

bool R02CEQ(std::string_view text1, std::string_view text2, int case_mode) {
    const int length = util::lencs(text1);
    // Only the lengths up to the last non-blank are compared, so trailing blanks do not count: "ab
    // " and "ab" are equal.
    if (length != util::lencs(text2)) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
        if (converted(text1[i], case_mode) != converted(text2[i], case_mode)) return false;
    }
    return true;
}

}  // namespace outplot
