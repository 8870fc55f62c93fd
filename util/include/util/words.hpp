#pragma once

#include <array>
#include <string>
#include <string_view>

// Word extraction: splitting answers, configuration lines and data lines into words.
//
// Texts follow text.hpp: fixed-length, blank-padded, positions 1-based; a word text is a
// std::string whose size is its declared length. Every space character of a line (NUL,
// TAB to CR, blank) is read as a blank.
//
// r02gel   the general splitter: delimiters, boundary pairs (quoting) and linkers
// r02tnw   word N (or the next word) of a line for a delimiter list, through r02gel
// r02tnw1  the next word of a line for a separator list (self-contained)
// r02numw1 number of words r02tnw1 would give
// nwords   number of runs of characters that are neither spaces nor commas

namespace util {

// What the caller keeps of r02gel between the calls for one line. A default-constructed
// value (state 1) starts a new line; so does any call with nword >= 0.
struct SplitterState {
    // 1 start of a line, 2 inside a word, 3 after a delimiter (or before a word's first
    // character), 4 in the spaces after a word or after a closed boundary group,
    // 5 inside a boundary group, 6 after a linker, 7 line exhausted,
    // 8 failed: the state must be set to 1 before the splitter works again.
    int state = 1;
    int nwordcurr = 0;       // words passed so far in this line
    int position = 0;        // characters of the line consumed
    char currchar = ' ';     // the character read last
    char currdelim = ' ';    // the delimiter met last (a blank after a word ended by spaces)
    char prevdelim = ' ';    // the delimiter met before currdelim
    int boundlevel = 0;      // boundary nesting level
    std::string boundstack = std::string(32, ' ');  // open boundaries; its size bounds the nesting
};

// Takes one word of `line`.
//   nword      -1 the next word (continues from `splitter` when it has passed a word),
//              k >= 1 word number k, 0 the last word; nword >= 0 restarts the line.
//   delimiters characters that separate words; a blank among them (or a blank list) makes
//              blanks separate words too. Lists are cut to 32 characters.
//   boundaries pairs of opening and closing characters, such as "()" or "''"; a group is
//              taken literally and kept in the word with its boundaries.
//   linkers    characters that join the words on their two sides into one.
//   modebound  0: a boundary after a word starts a new word; otherwise it is glued on.
// word is blanked and receives the word; wordlen counts all its characters (also those that
// did not fit); wordstart is the position of its first character (0 for none).
// status: 0 a word, the line goes on; 1 the line's last word; 2 or 3 the same for a word
// cut to the word text's length (one warning per lost character); -1 no such word;
// -2 a linker with no word on its left; -3 unmatched (or too deeply nested) boundaries;
// -4 a character in two of the three lists; -5 a state outside 1..8. A call in state 8
// prints "Processing failed." and keeps a failure status (-5 when it held none).
void r02gel(std::string_view line, int nword, std::string_view delimiters,
            std::string_view boundaries, std::string_view linkers, int modebound,
            std::string& word, int& wordlen, int& wordstart, SplitterState& splitter,
            int& status);

// State record of the word readers for one line, owned by the caller. saveTTW[0] (element 1)
// is the state: set it to 1 before the first call for a new line. [1] words taken,
// [2] position reached, [3] the line's significant length (set at a new line), [4] code of
// the current delimiter, [5] position of the word last returned (0 for an empty word),
// [8] code of the previous delimiter. [6] and [7] are not used.
using SaveTTW = std::array<int, 9>;

// Word nword of the line (see r02gel) with the given delimiters, no boundaries and no
// linkers, the splitter's state kept in saveTTW. The status is r02gel's, except that a cut
// word that is not the last gives -2 (and a cut last word 3).
void r02tnw(std::string_view line, int nword, std::string_view delimiters, std::string& word,
            int& wordlen, SaveTTW& saveTTW, int& status);

// The next word of the line for the separator list (cut to 64 characters; a blank list
// means the blank alone). Blank separators only end words; any other separator ends a word
// too, so leading, doubled and trailing ones give empty words. Returns true with a word
// (possibly empty), false when there is none. status: 0 a word, more may follow; 1 the
// line's last word; -2 a word longer than the word text (the rest of it is dropped);
// -1 no more words, an empty line, or a word text of length 0.
bool r02tnw1(std::string_view line, std::string_view separators, std::string& word,
             int& wordlen, SaveTTW& saveTTW, int& status);

// Both readers check, at their first call in the process, that saveTTW[0] is 1, and
// correct it with a two-line message when it is not.

// Number of words that r02tnw1 gives for the line and the separator list.
int r02numw1(std::string_view line, std::string_view separators);

// Number of runs of characters that are neither space characters nor commas.
int nwords(std::string_view text);

}  // namespace util
