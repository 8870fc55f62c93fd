#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A format list such as "(1H , E11.4, 6F8.4, F9.5)" parsed into items with repeat counts and
// nested groups, ready to be walked by the record writer and reader.

namespace util {

// Widths, decimal counts, positions and repeat counts above this are rejected: no record of
// the suite comes near it, and it keeps a mistyped list from asking for absurd fields.
inline constexpr int max_format_number = 10000;
// Groups nested deeper than this are rejected.
inline constexpr int max_group_depth = 32;
// A list whose repeats expand it to more items than this is rejected, so that nested
// repeat counts cannot keep a walk busy for hours.
inline constexpr long long max_expanded_items = 1000000;

enum class Descriptor {
    integer,     // Iw, Iw.m, I0
    fixed,       // Fw.d, F0.d
    exponent,    // Ew.d
    general,     // Gw.d
    text,        // A, Aw
    skip,        // nX
    tab,         // Tn
    slash,       // /
    dollar,      // $
    blank_null,  // BN
    literal,     // 'text', "text" or nHtext
    group,       // r( ... )
};

// Data descriptors take one value each; the others act on the record.
bool is_data_descriptor(Descriptor kind);

struct FormatItem {
    Descriptor kind = Descriptor::literal;
    int repeat = 1;
    int width = 0;            // w of a field, n of nX and Tn
    int digits = 0;           // d of F, E and G; m of Iw.m
    bool has_width = false;   // A without w takes the length of its value
    bool has_digits = false;  // Iw.m rather than Iw
    std::string literal;
    std::vector<FormatItem> group;
};

struct FormatList {
    std::vector<FormatItem> items;
    // Where processing resumes when the list is used up and values remain: the last group
    // directly inside the outer parentheses, or the start of the list when there is none.
    std::size_t reversion_start = 0;
};

// The parsed form of a format list, cached by its text since the same lists are used in
// loops. nullptr for a malformed list, with the reason in `error`.
std::shared_ptr<const FormatList> parse_format(std::string_view text, std::string& error);

// The descriptor as written in a list, such as "F8.4" or "A", for messages.
std::string describe(const FormatItem& item);

}  // namespace util
