/*
 * Counts and hands out the words of the rebuilt command line, split with the command-line
 * delimiters, boundaries and linkers. The count is kept in the shared state after its first use.
 * Each word is looked up anew with a fresh cursor, then has enclosing boundary characters removed
 * and is left-justified.
 */
#include <string>

#include "command_line_state.hpp"
#include "outplot/command_line.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

int command_line_word_count() {
    std::optional<int>& kept = detail::command_line_state().word_count;
    if (!kept) {
        kept = S_RAWNARGS() > 0 ? R02NUMW3(detail::command_line(), command_line_delimiters,
                                           command_line_boundaries, command_line_linkers)
                                : 0;
    }
    return *kept;
}

// Word i >= 1 of the rebuilt line; false when the splitter does not give it.
bool command_line_word(int i, std::string& word, int& wordlen) {
    const std::string& line = detail::command_line();
    word.assign(line.size() + 1, ' ');
    WordCursor cursor;
    int status = 0;
    R02TNW3(line, i, command_line_delimiters, command_line_boundaries, command_line_linkers, word, wordlen,
            cursor, status);
    return status >= 0;
}

}  // namespace

int S_NARGS() { return command_line_word_count(); }

void S_GETARG_STATUS(std::string& text, int i, int& status) {
    util::r02clear(text);
    if (text.empty()) {
        status = -2;
        return;
    }
    if (i < 0 || i > command_line_word_count()) {
        status = -1;
        return;
    }
    // Word 0 is the program name, taken from the raw arguments rather than from the rebuilt line.
    if (i == 0) {
        S_RAWARG(text, 0, status);
        return;
    }
    std::string word;
    int wordlen = 0;
    if (!command_line_word(i, word, wordlen)) {
        status = -1;
        return;
    }
    int length = 0;
    if (wordlen > 0) {
        char opening = ' ';
        R02UNQ(word, command_line_boundaries, opening, length);
        R02LJUST(word, length);
    }
    // An empty word, or one that held only a pair of boundary characters, gives status 1 and a
    // blank text.
    if (length == 0) {
        status = 1;
        return;
    }
    text = util::fixed_text(std::string_view(word).substr(0, static_cast<std::size_t>(length)), text.size());
    status = 0;
}

// The status is dropped, so on any error the returned text is simply blank.
std::string S_GETARG(int i, std::size_t length) {
    std::string text(length, ' ');
    int status = 0;
    S_GETARG_STATUS(text, i, status);
    return text;
}

}  // namespace outplot
