#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/words.hpp"

// outplot's command line. The raw arguments (as the run time splits them) are put back into
// one line, each argument holding a blank wrapped in single quotes, and that line is split
// again into words by util::r02gel: blanks and commas separate words, '...' and "..."
// enclose a word, "=" links the words on its two sides. The program's arguments are these
// words. The word routines below also serve other lines (a search path, result lines).
//
// Texts follow util/text.hpp: an output text is a std::string whose size() is its declared
// length (it is blanked and filled, never resized); inputs are string_views; positions are
// 1-based.

namespace outplot {

// Hands the process's arguments over; main calls it first. argv[0] is the program name.
// Every cache below (raw count, rebuilt line, word count) is dropped and built again at its
// next use, so tests may call it more than once.
void set_raw_arguments(int argc, const char* const* argv);
// The same from a list whose first item is the program name.
void set_raw_arguments(std::vector<std::string> items);

// Number of raw arguments after the program name.
int S_RAWNARGS();

// Raw argument i (0 the program name) into `text`, at most 1024 characters of it, with one
// pair of enclosing double quotes removed and left-justified. status: -2 text of size 0;
// -1 i out of range; 1 nothing left; 0 otherwise. `text` is blanked first.
void S_RAWARG(std::string& text, int i, int& status);

// The rebuilt command line, cut to text.size(); returns its full length (0 without
// arguments).
int S_GETCL(std::string& text);

// Number of words of the rebuilt line (0 without arguments).
int S_NARGS();

// Word i of the rebuilt line (0: the program name) into `text`, one pair of enclosing
// quotes removed and left-justified. status: -2 text of size 0; -1 no such word; 1 an empty
// word; 0 otherwise. `text` is blank unless status is 0.
void S_GETARG_STATUS(std::string& text, int i, int& status);
// The same as a text of `length` characters, the status dropped.
std::string S_GETARG(int i, std::size_t length = 256);

// Delimiters, boundary pairs and linker of the command line.
inline constexpr std::string_view command_line_delimiters = " ,";
inline constexpr std::string_view command_line_boundaries = "''\"\"";
inline constexpr std::string_view command_line_linkers = "=";

// Number of words util::r02gel finds in the line with the three sets; 0 when the splitter
// reports a status below -1.
int R02NUMW3(std::string_view line, std::string_view delimiters, std::string_view boundaries,
             std::string_view linkers);

// State of the word routines for one line, owned by the caller. Set `restart` to 1 before
// the first call for a line; later calls with restart != 1 go on where the last one stopped.
// The splitter's further outputs are kept here too.
struct WordCursor {
    int restart = 1;               // 1: begin at the start of the line
    util::SplitterState splitter;  // the splitter's state and position
    int line_length = 0;           // significant length of the line, set at a restart
    int word_start = 0;            // position of the last word's first character (0 none)
};

// Word `nword` of the line (util::r02gel numbering: k >= 1 word k, 0 the last, -1 the next)
// with the caller's three sets. status is r02gel's, except that its 2 (a cut word that is
// not the last) becomes -2.
void R02TNW3(std::string_view line, int nword, std::string_view delimiters,
             std::string_view boundaries, std::string_view linkers, std::string& word,
             int& wordlen, WordCursor& cursor, int& status);

// Word `nword` of the line split at the given delimiters only (no boundaries, no linkers);
// status is r02gel's unchanged.
void R02GEL0(std::string_view line, int nword, std::string_view delimiters, std::string& word,
             int& wordlen, WordCursor& cursor, int& status);

// Removes leading blanks (the text moves left; inner blanks and case kept); `length`
// receives the significant length. The same as R02NORM(text, -1, -1, 0, 0, length).
void R02LJUST(std::string& text, int& length);

// Removes one pair of enclosing boundary characters (see R02ENCL) from the text: the text
// left-justified, the opening and closing characters dropped; an enclosed text of fewer
// than 3 characters becomes blank. `opening` receives the removed opening character (blank
// when none). `length` receives the new significant length.
void R02UNQ(std::string& text, std::string_view set, char& opening, int& length);

// True when the first and last non-blank characters stand at different positions, the
// first belongs to the set and the last equals the first (both compared after case_mode).
// The outputs are those of R02FLSC.
bool R02ENCL(std::string_view text, std::string_view set, char& first, char& last, int& first_position,
             int& last_position, int case_mode);

}  // namespace outplot
