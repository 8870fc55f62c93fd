/*
 * Reads the words of a line one call at a time, keeping the reader's place in a SaveTTW record
 * that the caller owns and passes back unchanged between calls, and counts the words of a line.
 * r02tnw copies the record into a SplitterState for r02gel and copies it back afterwards; r02tnw1
 * runs its own smaller state machine over a separator list. The caller sets the record's state
 * slot to 1 before the first call for a line, and later calls continue from the saved position.
 * r02numw1 counts words by r02tnw1's rules without a record; nwords counts runs of characters
 * other than blanks and commas.
 */
#include <string>

#include "util/messages.hpp"
#include "util/text.hpp"
#include "util/words.hpp"

// The word readers that keep their place in a caller-owned SaveTTW record, and the word
// counters.

namespace util {

namespace {

// Named places of the state record.
constexpr std::size_t at_state = 0;
// Slot 1 counts the words handed out, slot 2 holds the 1-based position of the last character
// read, and slot 3 the line length taken at the start.
constexpr std::size_t at_count = 1;
constexpr std::size_t at_position = 2;
constexpr std::size_t at_length = 3;
constexpr std::size_t at_currdelim = 4;
constexpr std::size_t at_wordstart = 5;
constexpr std::size_t at_prevdelim = 8;

constexpr std::size_t separator_work_length = 64;

// Going through unsigned char stores a character above 127 as a non-negative code that casts back
// to the same char.
int code_of(char c) { return static_cast<unsigned char>(c); }

// A caller that forgets to start its record at 1 is told so once per routine and process.
void check_first_state(bool& first_call, std::string_view name, SaveTTW& save) {
    // first_call is a static of each routine, so only the first call in the process is checked; a
    // later line started with a wrong state is not corrected here.
    if (!first_call) return;
    first_call = false;
    if (save[at_state] == 1) return;
    i05mes(message_head(name, 'E') + "\"saveTTW(1)\" must be set to 1 at the first call");
    i05mes(std::string(13, ' ') + "with the given line. Corrected.");
    save[at_state] = 1;
}

// The separator list of r02tnw1 and r02numw1: cut to the work length, compared over its
// significant part; a blank list stands for the blank alone.
class Separators {
public:
    explicit Separators(std::string_view list) : text_(fixed_text(list, separator_work_length)) {
        // Blanks count as separators only inside the significant part, as in " ,;"; an all-blank
        // list becomes the single blank.
        text_.resize(static_cast<std::size_t>(r02len(text_)));
        if (text_.empty()) text_.push_back(' ');
    }
    bool holds(char c) const { return text_.find(c) != std::string::npos; }

private:
    std::string text_;
};

// Character `position` (1-based) of the line, a space character read as a blank.
char line_char(std::string_view line, int position) {
    // Positions are 1-based, so position 1 reads line[0]; callers keep position between 1 and
    // r02len(line).
    const char c = line[static_cast<std::size_t>(position - 1)];
    return r02issp(c) ? ' ' : c;
}

}  // namespace

void r02tnw(std::string_view line, int nword, std::string_view delimiters, std::string& word,
            int& wordlen, SaveTTW& saveTTW, int& status) {
    static bool first_call = true;
    check_first_state(first_call, "R02TNW", saveTTW);
    if (saveTTW[at_state] == 1) {
        saveTTW[at_count] = 0;
        saveTTW[at_position] = 0;
        saveTTW[at_length] = r02len(line);
    }
    SplitterState splitter;
    splitter.state = saveTTW[at_state];
    splitter.nwordcurr = saveTTW[at_count];
    splitter.position = saveTTW[at_position];
    splitter.currdelim = static_cast<char>(saveTTW[at_currdelim]);
    splitter.prevdelim = static_cast<char>(saveTTW[at_prevdelim]);
    int wordstart = 0;
    // Blank boundary and linker lists and modebound 0 leave only the delimiters to split words.
    r02gel(line, nword, delimiters, " ", " ", 0, word, wordlen, wordstart, splitter, status);
    saveTTW[at_state] = splitter.state;
    saveTTW[at_count] = splitter.nwordcurr;
    saveTTW[at_position] = splitter.position;
    saveTTW[at_currdelim] = code_of(splitter.currdelim);
    saveTTW[at_wordstart] = wordstart;
    saveTTW[at_prevdelim] = code_of(splitter.prevdelim);
    // r02gel adds 2 to its status when the word lost characters; a cut word ended by a delimiter
    // (0 plus 2) becomes -2 here.
    if (status == 2) status = -2;
}

bool r02tnw1(std::string_view line, std::string_view separators, std::string& word,
             int& wordlen, SaveTTW& saveTTW, int& status) {
    static bool first_call = true;
    check_first_state(first_call, "R02TNW1", saveTTW);
    r02clear(word);
    wordlen = 0;
    // The word is blanked first, so a call that finds nothing leaves it blank; a zero-length
    // buffer can hold no word and fails at once.
    if (word.empty()) {
        status = -1;
        return false;
    }
    const Separators separator_list(separators);
    const int length = r02len(line);

    int state = saveTTW[at_state];
    int position = saveTTW[at_position];
    char currdelim = static_cast<char>(saveTTW[at_currdelim]);
    char prevdelim = static_cast<char>(saveTTW[at_prevdelim]);
    if (state == 1) {
        saveTTW[at_count] = 0;
        saveTTW[at_length] = length;
        saveTTW[at_wordstart] = 0;
        position = 0;
        currdelim = ' ';
        prevdelim = ' ';
    }
    // A negative saved position is read as the start of the line.
    if (position < 0) position = 0;

    // Ends the call; a word (possibly empty) is counted.
    const auto finish = [&](bool found, int new_state) {
        if (found) ++saveTTW[at_count];
        // An empty word, found between two separators, sets the saved start to 0.
        if (found && wordlen == 0) saveTTW[at_wordstart] = 0;
        saveTTW[at_state] = new_state;
        saveTTW[at_position] = position;
        saveTTW[at_currdelim] = code_of(currdelim);
        saveTTW[at_prevdelim] = code_of(prevdelim);
        return found;
    };

    // For "1,2," the third call lands here in state 3 and hands out the empty word after the last
    // comma with status 1; state 7 then makes every later call return false with -1.
    if (position >= length) {
        // Only a line that ended with a separator has an empty word left there.
        status = state == 3 ? 1 : -1;
        return finish(state == 3, 7);
    }
    status = 0;
    while (position < length) {
        ++position;
        const char c = line_char(line, position);
        if (separator_list.holds(c)) {
            if (c == ' ') {
                if (state == 2) return finish(true, 4);
                continue;
            }
            prevdelim = currdelim;
            currdelim = c;
            // From state 4 a non-blank separator only moves to state 3, so "1 ,2" gives two words,
            // not an empty one between the blank and the comma.
            if (state == 1 || state == 2 || state == 3) return finish(true, 3);
            state = 3;
        } else if (state == 2) {
            if (static_cast<std::size_t>(wordlen) < word.size()) {
                word[static_cast<std::size_t>(wordlen)] = c;
                ++wordlen;
            } else {
                // Characters beyond the buffer's size are dropped and status is set to -2.
                status = -2;
            }
        } else {
            // The first character of a new word; its 1-based position is saved as the word's
            // start.
            word[0] = c;
            wordlen = 1;
            saveTTW[at_wordstart] = position;
            state = 2;
        }
    }
    // The line ends inside a word (state 2) or after a separator that ended nothing (state 3),
    // whose empty word is handed out.
    if (state == 2 || state == 3) {
        status = 1;
        return finish(true, 7);
    }
    // Only blanks were left after the saved place, so no word is found.
    status = -1;
    return finish(false, 7);
}

int r02numw1(std::string_view line, std::string_view separators) {
    const Separators separator_list(separators);
    const int length = r02len(line);
    int state = 1;
    int count = 0;
    for (int position = 1; position <= length; ++position) {
        const char c = line_char(line, position);
        if (!separator_list.holds(c)) {
            state = 2;
        } else if (c == ' ') {
            if (state == 2) {
                ++count;
                state = 4;
            }
        } else {
            // A separator after a blank-ended word adds nothing; "1,,2" counts 3 because the
            // middle comma follows another comma.
            if (state != 4) ++count;
            state = 3;
        }
    }
    if (state == 2 || state == 3) ++count;
    return count;
}

int nwords(std::string_view text) {
    int first = 0;
    int last = 0;
    sigcha(text, first, last);
    int count = 0;
    bool in_word = false;
    // The loop runs only for positions from 1 up, so a first of 0 gives a count of 0.
    for (int position = first; position >= 1 && position <= last; ++position) {
        const char c = text[static_cast<std::size_t>(position - 1)];
        // Blanks and commas alike separate, and a run of them makes no empty word: "a,,b c" counts
        // 3.
        const bool word_char = !r02issp(c) && c != ',';
        if (word_char && !in_word) ++count;
        in_word = word_char;
    }
    return count;
}

}  // namespace util
