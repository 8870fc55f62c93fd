/*
 * Normalises a fixed-width text in place (R02NORM) and tests whether a text's first non-blank
 * character belongs to a set (R02FCIS). R02NORM copies a 1-based range chosen by first and last,
 * treats inner blanks according to inner, and pads the result back to the text's declared width.
 * It then applies case_mode and reports the kept length. A negative length reports an invalid
 * range and leaves the text as it was.
 */
#include <string>

#include "outplot/text.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

bool is_blank(char c) { return util::r02issp(c); }

// Start of the copied range (1-based) for `first`; 0 when the text is all blank.
int range_start(const std::string& text, int first) {
    // A first of 0 or more is a position, and 0 and 1 both mean the start. A negative first starts
    // at the first non-blank character.
    if (first >= 0) return first <= 1 ? 1 : first;
    int first_non_blank = 0;
    int last_non_blank = 0;
    util::sigcha(text, first_non_blank, last_non_blank);
    return first_non_blank;
}

// End of the copied range (1-based) for `last`; 0 when the text is all blank.
int range_end(const std::string& text, int last, int declared) {
    // A last of 0 means the declared width. A negative last means the last non-blank character. A
    // positive last is capped at the width.
    if (last == 0) return declared;
    if (last < 0) return util::lencs(text);
    return last < declared ? last : declared;
}

}  // namespace

void R02NORM(std::string& text, int first, int last, int inner, int case_mode, int& length) {
    const int declared = static_cast<int>(text.size());
    // An empty text, or a first beyond the width, gives length -declared and leaves the text
    // unchanged.
    if (declared == 0 || declared < first) {
        length = -declared;
        return;
    }
    if (declared == 1) {
        // A one-character text gives length 0 only when that character is blank and some mode
        // drops blanks. For example, " " with first = -1 gives 0.
        const bool drops_blanks = first < 0 || last < 0 || inner < 0;
        length = is_blank(text[0]) && drops_blanks ? 0 : 1;
        util::r02case(text, case_mode);
        return;
    }
    // An all-blank text is cleared and reports length 0.
    if (util::lencs(text) == 0) {
        util::r02clear(text);
        length = 0;
        return;
    }
    const int start = range_start(text, first);
    const int end = range_end(text, last, declared);
    if (end < start) {
        length = -declared;
        return;
    }

    std::string result;
    result.reserve(static_cast<std::size_t>(end - start + 1));
    bool after_blank = false;
    for (int i = start; i <= end; ++i) {
        const char c = text[static_cast<std::size_t>(i - 1)];
        if (!is_blank(c)) {
            result.push_back(c);
            after_blank = false;
            continue;
        }
        // norm_keep_inner keeps every blank, norm_squeeze_inner keeps one per run, and any other
        // value drops them. For example, "A  B" becomes "A B" when squeezed and "AB" when dropped.
        if (inner == norm_keep_inner || (inner == norm_squeeze_inner && !after_blank)) result.push_back(' ');
        after_blank = true;
    }
    // A squeezed run of blanks at the end of the range is not kept.
    if (inner == norm_squeeze_inner && !result.empty() && result.back() == ' ') result.pop_back();

    text = util::fixed_text(result, static_cast<std::size_t>(declared));
    util::r02case(text, case_mode);
    // The length is that of the kept text, not the padded width.
    length = static_cast<int>(result.size());
}

bool R02FCIS(std::string_view text, std::string_view set) {
    int first = 0;
    int last = 0;
    util::sigcha(text, first, last);
    if (first == 0) return false;
    const std::string_view members = util::significant_part(set);
    // The set is used without its blank padding, so a blank is never taken as a member. An
    // all-blank text gives false.
    return members.find(text[static_cast<std::size_t>(first - 1)]) != std::string_view::npos;
}

}  // namespace outplot
