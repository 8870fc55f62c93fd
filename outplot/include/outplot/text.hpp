#pragma once

#include <string>
#include <string_view>

// Text helpers of outplot: a text-to-integer conversion that also accepts real forms
// holding an integer, and small routines that normalise, trim and compare texts.
//
// Texts follow util/text.hpp: a text is blank-padded to its declared length; a text changed
// in place is a std::string whose size() is its declared length (the routines never change
// that size); input texts are string_views. Positions are 1-based. "Blank" means the space
// class of util::r02issp (NUL, TAB to CR, blank); the significant length is util::lencs.
// Case modes are those of util::r02case (1 upper, -1 lower, 0 none).

namespace outplot {

// Integer value of the text, blanks anywhere ignored, at most 32 characters looked at.
// `status` on entry switches the messages: one line through util::i05mes only when it is
// -10 or less. On return: 0 an integer; 2 empty text (result 0); 1 a real form holding an
// integer (or rounded from one with a fraction: then a warning); -1 not a number; -2 too
// many significant digits or beyond 2147483647; -3 a sign or "E", "D", "." alone; -4 a
// real below 1 in magnitude. With a negative status the result is not to be used.
int R02C2I1(std::string_view text, int& status);

// Integer part of x, nudged up by a few units of roundoff so that a real just below an
// integer counts as that integer. status -1 when x is too large to have a fraction.
double R02AINT(double x, int& status);

// Values of R02NORM's `first` and `last`: -1 passes over blanks at that end, 0 takes the
// text's own end, a positive value is a position.
inline constexpr int norm_skip_blanks = -1;
inline constexpr int norm_text_end = 0;
// Values of R02NORM's `inner`.
inline constexpr int norm_keep_inner = 0;     // every inner blank kept
inline constexpr int norm_squeeze_inner = 1;  // each run of blanks becomes one blank
inline constexpr int norm_drop_inner = 2;     // (any other value) no blank kept
// Case modes passed to the routines below (util::r02case).
inline constexpr int case_none = 0;
inline constexpr int case_upper = 1;
inline constexpr int case_lower = -1;

// Normalises the text in place: characters from `first` to `last` moved to the front with
// blanks handled by `inner`, case converted by `case_mode`, the rest blanked. `length`
// receives the new significant length, or -(old length) for an empty text or a bad range.
void R02NORM(std::string& text, int first, int last, int inner, int case_mode, int& length);

// True when the text's first non-blank character belongs to the set; false for a blank text.
bool R02FCIS(std::string_view text, std::string_view set);

// Deletes characters of `set` from the text by `mode` (a deleted character's right part
// moves left one place):
//   M > 0 the first M characters of the set met from the left; 0 or -5 the first one;
//   -1 and below -6 every one; -2 one at the end and one at the start; -3 all at the start;
//   -4 all at the end; -6 the last one.
// `length` receives the new significant length.
void R02TRIM(std::string& text, std::string_view set, int mode, int& length);

// mode 'R' or 'r': the last significant character and its position; any other mode: the
// first non-blank character and its position. A blank text gives ' ' and 0.
void R02SIGC(char& character, std::string_view text, char mode, int& position, int case_mode);

// First and last non-blank characters and their positions; blanks and 0 for a blank text.
void R02FLSC(std::string_view text, char& first, char& last, int& first_position, int& last_position,
             int case_mode);

// True when both texts have the same significant length and the same characters there
// (each case-converted first when case_mode is not 0); two blank texts are equal.
bool R02CEQ(std::string_view text1, std::string_view text2, int case_mode);

}  // namespace outplot
