/*
 * Splits a line into words through util::r02gel, using a WordCursor that carries the splitter's
 * state between calls so that words can be taken one after another. A cursor whose restart is 1
 * starts again at the line's beginning. After each call, restart takes the splitter's state.
 * R02NUMW3 counts words by taking them in turn; R02TNW3 and R02GEL0 each take one word for the
 * caller.
 */
#include <string>

#include "outplot/command_line.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

// A caller that forgets to start its cursor at 1 is told so once per routine and process.
void check_first_call(bool& first_call, std::string_view name, WordCursor& cursor) {
    // Only the first call of each routine is checked; later calls trust the cursor as given.
    if (!first_call) return;
    first_call = false;
    if (cursor.restart == 1) return;
    util::i05mes(util::message_head(name, 'W') + "\"saveTTW(1)\" must be set to 1 at the first call");
    util::i05mes(std::string(13, ' ') + "with the given line. Corrected.");
    cursor.restart = 1;
}

void take_word(std::string_view line, int nword, std::string_view delimiters, std::string_view boundaries,
               std::string_view linkers, std::string& word, int& wordlen, WordCursor& cursor, int& status) {
    if (cursor.restart == 1) {
        cursor.splitter = util::SplitterState{};
        // The significant length is fixed only at a restart, so the same line must be passed on
        // every call until the next restart.
        cursor.line_length = util::lencs(line);
    }
    const std::string_view significant = line.substr(0, static_cast<std::size_t>(cursor.line_length));
    util::r02gel(significant, nword, delimiters, boundaries, linkers, 0, word, wordlen, cursor.word_start,
                 cursor.splitter, status);
    cursor.restart = cursor.splitter.state;
}

}  // namespace

int R02NUMW3(std::string_view line, std::string_view delimiters, std::string_view boundaries,
             std::string_view linkers) {
    // One character longer than the line, so any word taken from it fits.
    std::string word(line.size() + 1, ' ');
    int wordlen = 0;
    WordCursor cursor;
    int count = 0;
    for (;;) {
        int status = 0;
        take_word(line, -1, delimiters, boundaries, linkers, word, wordlen, cursor, status);
        // A status below -1 makes the whole count 0, not the number of words counted so far.
        if (status < -1) return 0;
        if (status == -1) return count;
        ++count;
        // Status 1 or 3 comes with the last word, which is counted before the loop stops.
        if (status == 1 || status == 3) return count;
    }
}

void R02TNW3(std::string_view line, int nword, std::string_view delimiters, std::string_view boundaries,
             std::string_view linkers, std::string& word, int& wordlen, WordCursor& cursor, int& status) {
    static bool first_call = true;
    check_first_call(first_call, "R02TNW3", cursor);
    take_word(line, nword, delimiters, boundaries, linkers, word, wordlen, cursor, status);
    // Status 2 from the splitter is handed back to the caller as -2.
    if (status == 2) status = -2;
}

void R02GEL0(std::string_view line, int nword, std::string_view delimiters, std::string& word, int& wordlen,
             WordCursor& cursor, int& status) {
    static bool first_call = true;
    check_first_call(first_call, "R02GEL0", cursor);
    take_word(line, nword, delimiters, " ", " ", word, wordlen, cursor, status);
}

}  // namespace outplot
