#pragma once

#include <string>
#include <string_view>

// Fixed-length texts: a text is a character buffer of its declared length, padded on the
// right with blanks. Input texts are string_views; a text changed in place is a
// std::string whose size is its declared length. Positions are 1-based.
//
// A space character is NUL, TAB to CR (9..13) or the blank. The significant part of a
// text runs from position 1 to its last character that is not a space.
//
// A case mode selects a conversion: 1 upper, -1 lower, 2 swap, anything else none.
// Routines that take a mode compare after converting both sides when the mode is not 0.

namespace util {

bool r02issp(char c);

// Significant length: position of the last character that is not a space, 0 if none.
int r02len(std::string_view text);
// The same rule, under the name the engine and the keyword table use.
int lencs(std::string_view text);
// The text up to its significant length.
std::string_view significant_part(std::string_view text);

// Positions of the first and last characters that are not spaces; both 0 if none.
void sigcha(std::string_view text, int& first, int& last);

// Copy min(source, target) characters, folding letters outside apostrophe quotes.
// locase leaves the rest of the target as it was; upcase blanks it.
void locase(std::string_view source, std::string& target);
void upcase(std::string_view source, std::string& target);

// Converts the significant part in place by the case mode (no quote rule).
void r02case(std::string& text, int mode);

// Membership of one character (the first of ch) in the set's significant part.
bool r02cco1(std::string_view ch, std::string_view set, int mode);
// True when any character of the text's significant part belongs to the set.
bool r02cco2(std::string_view text, std::string_view set, int mode);
// True when the text's significant part begins with the prefix's significant part.
bool r02cts2(std::string_view text, std::string_view prefix, int mode);

// Removes every space character, moving the rest to the left; returns the new length.
void r02rmsp(std::string& text, int& new_length);

// First position, in scan order, of a character of the set within [first, last]
// (0 and negative bounds have the meanings described in text.cpp); 0 when none.
int r02lpc(std::string_view set, std::string_view text, int first, int last, int mode);

// Position of the pattern in the text, a match accepted only at the search start or
// directly after a separator character unless the separator set begins with "?".
int r02lps1(std::string_view pattern, std::string_view text, int first, int last,
            std::string_view separators, int mode);

// Sets every position of the text to a blank.
void r02clear(std::string& text);

// A text of exactly `length` characters: `value` cut or padded on the right with blanks.
std::string fixed_text(std::string_view value, std::size_t length);

}  // namespace util
