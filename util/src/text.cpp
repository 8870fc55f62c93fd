/*
 * Text helpers for blank-padded, fixed-length strings. r02issp decides what counts as a blank
 * (NUL, tab through carriage return, and space), and r02len and the functions built on it ignore
 * such trailing characters. Case folding covers ASCII letters only: mode 1 folds to upper, -1 to
 * lower, 2 swaps, and any other mode leaves characters unchanged. locase and upcase leave text
 * between apostrophes as it is. The search functions take 1-based positions and return 0 when
 * nothing is found.
 */
#include "util/text.hpp"

#include <algorithm>

namespace util {

namespace {

char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char convert_case(char c, int mode) {
    switch (mode) {
        case 1: return to_upper(c);
        case -1: return to_lower(c);
        // Mode 2 swaps case: "a" becomes "A", "A" becomes "a", and other characters stay
        // unchanged.
        case 2: return (c >= 'a' && c <= 'z') ? to_upper(c) : to_lower(c);
        default: return c;
    }
}

// Copies min(source, target) characters, folding letters by `fold` outside apostrophe quotes.
template <typename Fold>
std::size_t copy_outside_quotes(std::string_view source, std::string& target, Fold fold) {
    const std::size_t n = std::min(source.size(), target.size());
    bool quoted = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = source[i];
        // The flag flips before the character is written, so an opening apostrophe counts as
        // quoted and a closing one as unquoted; folding leaves it unchanged either way.
        if (c == '\'') quoted = !quoted;
        target[i] = quoted ? c : fold(c);
    }
    return n;
}

}  // namespace

bool r02issp(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code == 0 || (code >= 9 && code <= 13) || code == 32;
}

int r02len(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && r02issp(text[n - 1])) --n;
    return static_cast<int>(n);
}

int lencs(std::string_view text) { return r02len(text); }

std::string_view significant_part(std::string_view text) { return text.substr(0, static_cast<std::size_t>(r02len(text))); }

void sigcha(std::string_view text, int& first, int& last) {
    last = r02len(text);
    first = 0;
    if (last == 0) return;
    first = 1;
    while (r02issp(text[static_cast<std::size_t>(first - 1)])) ++first;
}

void locase(std::string_view source, std::string& target) {
    copy_outside_quotes(source, target, to_lower);
}

void upcase(std::string_view source, std::string& target) {
    const std::size_t n = copy_outside_quotes(source, target, to_upper);
    // Unlike locase, upcase blanks the rest of target beyond the copied characters.
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), ' ');
}

void r02case(std::string& text, int mode) {
    const auto length = static_cast<std::size_t>(r02len(text));
    for (std::size_t i = 0; i < length; ++i) text[i] = convert_case(text[i], mode);
}

bool r02cco1(std::string_view ch, std::string_view set, int mode) {
    const int set_length = r02len(set);
    // An empty or all-blank set matches nothing, not even a blank.
    if (set_length == 0 || ch.empty()) return false;
    const char wanted = mode != 0 ? convert_case(ch[0], mode) : ch[0];
    for (int i = 0; i < set_length; ++i) {
        const char member = set[static_cast<std::size_t>(i)];
        if ((mode != 0 ? convert_case(member, mode) : member) == wanted) return true;
    }
    return false;
}

bool r02cco2(std::string_view text, std::string_view set, int mode) {
    const int length = r02len(text);
    for (int i = 0; i < length; ++i) {
        if (r02cco1(text.substr(static_cast<std::size_t>(i), 1), set, mode)) return true;
    }
    return false;
}

bool r02cts2(std::string_view text, std::string_view prefix, int mode) {
    const auto text_length = static_cast<std::size_t>(r02len(text));
    const auto prefix_length = static_cast<std::size_t>(r02len(prefix));
    // An empty prefix matches only an empty text; e.g. text "AB" with prefix "" gives false.
    if (prefix_length == 0) return text_length == 0;
    if (text_length < prefix_length) return false;
    for (std::size_t i = 0; i < prefix_length; ++i) {
        char a = text[i];
        char b = prefix[i];
        if (mode != 0) {
            a = convert_case(a, mode);
            b = convert_case(b, mode);
        }
        if (a != b) return false;
    }
    return true;
}

void r02rmsp(std::string& text, int& new_length) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (r02issp(text[i])) continue;
        text[kept] = text[i];
        ++kept;
        // The moved character's old place is blanked; e.g. "a b c" becomes "abc  " with new_length
        // 3.
        if (kept < i + 1) text[i] = ' ';
    }
    new_length = static_cast<int>(kept);
}

int r02lpc(std::string_view set, std::string_view text, int first, int last, int mode) {
    const int length = r02len(text);
    if (length == 0 || r02len(set) == 0) return 0;
    // A first of 0 means 1, and any other first outside 1..length means the last significant
    // position. A last of 0 means the end, and a negative last means 1, so the scan can run
    // backwards. E.g. set "A", text "ABCAB", first 5, last -1 scans 5, 4 and returns 4.
    const int start = first == 0 ? 1 : (first >= 1 && first <= length ? first : length);
    const int end = last == 0 ? length : (last < 0 ? 1 : std::min(last, length));
    const int step = end >= start ? 1 : -1;
    for (int i = start;; i += step) {
        if (r02cco1(text.substr(static_cast<std::size_t>(i - 1), 1), set, mode)) return i;
        if (i == end) return 0;
    }
}

int r02lps1(std::string_view pattern_arg, std::string_view text_arg, int first, int last,
            std::string_view separator_arg, int mode) {
    // Works on copies cut or padded to 1024 characters (64 for the separators), so longer
    // arguments are cut there.
    std::string pattern = fixed_text(pattern_arg, 1024);
    std::string text = fixed_text(text_arg, 1024);
    const std::string separators = fixed_text(separator_arg, 64);
    const int lp = r02len(pattern);
    const int lt = r02len(text);

    const int start = std::max(first, 1);
    // end is the last start at which the pattern still fits; e.g. lt 10 and lp 3 give 8. last
    // narrows end only when it lies within start..end.
    int end = lt - lp + 1;
    if (end < start) return 0;
    if (start <= last && last <= end) end = last;

    // A blank separator set stands for the blank itself, so the members are compared
    // directly rather than over the set's significant part.
    const std::string_view members =
        std::string_view(separators).substr(0, static_cast<std::size_t>(std::max(r02len(separators), 1)));
    // An empty separator argument, or a set starting with "?", turns word boundaries off, so every
    // position is tried.
    const bool boundaries = !separator_arg.empty() && members[0] != '?';
    const auto is_separator = [&](int position) {
        const char c = convert_case(text[static_cast<std::size_t>(position - 1)], mode);
        return std::any_of(members.begin(), members.end(),
                           [&](char member) { return convert_case(member, mode) == c; });
    };
    // Position after the first separator at or after `from`, or 0 when none up to the end.
    const auto after_next_separator = [&](int from) {
        for (int i = std::max(from, 1); i <= end; ++i) {
            if (is_separator(i)) return i + 1;
        }
        return 0;
    };

    int candidate = start;
    // With boundaries, a search from first > 1 starts only after a separator at or after first -
    // 1, so a match must begin a word.
    if (boundaries && first > 1) {
        candidate = after_next_separator(first - 1);
        if (candidate == 0) return 0;
    }
    // Stops early when the pattern cannot fit between the candidate and the end of the text.
    if (lt - candidate + 1 < lp) return 0;

    if (mode != 0) {
        r02case(pattern, mode);
        r02case(text, mode);
    }
    const std::string_view wanted = std::string_view(pattern).substr(0, static_cast<std::size_t>(lp));
    while (candidate <= end) {
        if (std::string_view(text).substr(static_cast<std::size_t>(candidate - 1), wanted.size()) == wanted) {
            return candidate;
        }
        if (!boundaries) {
            ++candidate;
        } else {
            // The next candidate is the position after the next separator at or after the current
            // one.
            candidate = after_next_separator(candidate);
            if (candidate == 0) return 0;
        }
    }
    return 0;
}

void r02clear(std::string& text) { std::fill(text.begin(), text.end(), ' '); }

std::string fixed_text(std::string_view value, std::size_t length) {
    std::string result(length, ' ');
    // Cuts a longer value and pads a shorter one with blanks, to exactly length characters.
    std::copy_n(value.begin(), std::min(value.size(), length), result.begin());
    return result;
}

}  // namespace util
