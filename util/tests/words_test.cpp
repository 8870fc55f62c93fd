/*
 * Tests the word splitters in util/words.hpp with GoogleTest: the general splitter r02gel, the
 * readers r02tnw and r02tnw1, which keep their place in a SaveTTW record, and the counters
 * r02numw1 and nwords. Most tests call a reader again and again on one line from a fresh record,
 * collect each word with its status until a status ends the line, and compare the result with a
 * table. Console messages are caught with GoogleTest's stdout capture and compared character for
 * character. The readers' first-call check runs once per process, so it is observed inside a death
 * test's child process.
 */
#include "util/words.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace util {
namespace {

// Thirteen blanks, the width of " R02GEL ---E-". A continuation line written as cont plus a blank
// therefore lines its text up with the text of the message's first line.
const std::string cont(13, ' ');  // start of a message's further lines

// One word as r02gel (or a reader) gave it.
struct Taken {
    // Padding is stripped by trimmed, so a buffer filled to its end and one holding a short word
    // compare by their content alone.
    std::string word;  // significant part of the word text
    // The status returned with this word. next_words continues only on 0 and 2, so the last entry
    // of a list is whatever status ended the line.
    int status;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of Taken member by member.
    bool operator==(const Taken&) const = default;
};

// Gives GoogleTest a readable form for failing values, for example {"a", 0}, instead of a byte
// dump.
std::ostream& operator<<(std::ostream& out, const Taken& t) {
    return out << "{\"" << t.word << "\", " << t.status << "}";
}

std::string trimmed(const std::string& text) {
    // Only trailing blanks are dropped. A leading blank survives, which the " b" row of the
    // splitter table relies on. For "ab  ", end is 1 and the result is "ab". For all-blank or
    // empty text, end is npos and the result is "".
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The words of a line taken one after another with nword = -1, up to the first status
// that is not 0 or 2 (a word with more to follow).
std::vector<Taken> next_words(std::string_view line, std::string_view delimiters,
                              std::string_view boundaries = " ", std::string_view linkers = " ",
                              int modebound = 0, std::size_t word_size = 32) {
    // A new default-constructed record per line, so each list starts from the record's initial
    // values and not from a previous line.
    SplitterState splitter;
    std::vector<Taken> taken;
    // The cap turns a splitter that never ends the line into a failed comparison instead of a hung
    // test. LongLinesStayWithinTheirBounds needs 2000 iterations of it.
    for (int guard = 0; guard < 10000; ++guard) {
        // The buffer starts as '?' rather than blanks, so an expected word can only match if
        // r02gel blanks the whole buffer. A '?' left untouched would survive trimmed.
        std::string word(word_size, '?');
        int wordlen = -9;
        int wordstart = -9;
        int status = -9;
        // nword -1 asks for the word after the one the record last gave. A positive number asks
        // for that word of the line instead (see TakesWordsByNumber).
        r02gel(line, -1, delimiters, boundaries, linkers, modebound, word, wordlen, wordstart,
               splitter, status);
        // The word is stored before the status is tested, so the call that ends the line is kept
        // too, for example {"", -1} for an empty line.
        taken.push_back({trimmed(word), status});
        if (status != 0 && status != 2) break;
    }
    return taken;
}

TEST(LineSplitter, SplitsByDelimitersBoundariesAndLinkers) {
    // Each row gives a line, its delimiter, boundary and linker lists, modebound, and the expected
    // words. In "x + y z" with linker '+', the blanks around '+' vanish and "x+y" is one word. A
    // bracketed or quoted group stays one word with its blanks. With modebound 1, a group joins
    // the word before it, even across a blank: "f (x)" gives "f(x)".
    const struct {
        std::string line, delimiters, boundaries, linkers;
        int modebound;
        std::vector<Taken> words;
    } cases[] = {
        {"a, b,,c", " ,", " ", " ", 0, {{"a", 0}, {"b", 0}, {"", 0}, {"c", 1}}},
        {"x + y z", " ", " ", "+", 0, {{"x+y", 0}, {"z", 1}}},
        {"x +", " ", " ", "+", 0, {{"x+", 1}}},
        {"a=b=c d", " ", " ", "=", 0, {{"a=b=c", 0}, {"d", 1}}},
        {"one 'two three' four", " ", "''", " ", 0, {{"one", 0}, {"'two three'", 0}, {"four", 1}}},
        {"f(x) y", " ", "()", " ", 0, {{"f", 0}, {"(x)", 0}, {"y", 1}}},
        {"f(x) y", " ", "()", " ", 1, {{"f(x)", 0}, {"y", 1}}},
        {"f (x)", " ", "()", " ", 1, {{"f(x)", 1}}},
        {"(x)y", " ", "()", " ", 0, {{"(x)", 0}, {"y", 1}}},
        {"((a)b) c", " ", "()", " ", 0, {{"((a)b)", 0}, {"c", 1}}},
        {"(it's) x", " ", "()''", " ", 0, {{"(it's)", 0}, {"x", 1}}},
        {"'a, b',\"c d\"", " ,", "''\"\"", " ", 0, {{"'a, b'", 0}, {"\"c d\"", 1}}},
        {"k = 'a b'", " ,", "''", "=", 0, {{"k='a b'", 1}}},
        {"(a\tb)", " ", "()", " ", 0, {{"(a b)", 1}}},
        {",", ",", " ", " ", 0, {{"", 0}, {"", 1}}},
        {",a", ",", " ", " ", 0, {{"", 0}, {"a", 1}}},
        {"a,", ",", " ", " ", 0, {{"a", 0}, {"", 1}}},
        {"a ,b", " ,", " ", " ", 0, {{"a", 0}, {"b", 1}}},
        {"a\tb\nc", " ", " ", " ", 0, {{"a", 0}, {"b", 0}, {"c", 1}}},
        {"  a  b  ", "", "", "", 0, {{"a", 0}, {"b", 1}}},  // blank lists: blanks separate
        {"a, b", ",", " ", " ", 0, {{"a", 0}, {" b", 1}}},  // a blank is a word character here
        {"word", " ", " ", " ", 0, {{"word", 1}}},
        {"", " ", " ", " ", 0, {{"", -1}}},
        {"     ", " ,", " ", " ", 0, {{"", -1}}},
    };
    // The line is streamed on failure because many rows share the same lists.
    for (const auto& c : cases) {
        EXPECT_EQ(next_words(c.line, c.delimiters, c.boundaries, c.linkers, c.modebound), c.words)
            << "line \"" << c.line << "\"";
    }
}

// After the last word (status 1), further calls keep returning -1. They also blank the word buffer
// and set wordlen to 0.
TEST(LineSplitter, ExhaustedLineGivesNoMoreWords) {
    SplitterState splitter;
    std::string word(8, ' ');
    int wordlen = 0;
    int wordstart = 0;
    int status = 0;
    // "a", then "b" as the last word, then two calls that find nothing more.
    for (const int expected : {0, 1, -1, -1}) {
        r02gel("a b", -1, " ", " ", " ", 0, word, wordlen, wordstart, splitter, status);
        EXPECT_EQ(status, expected);
    }
    // State 7 is what the record holds once the line is used up. ReportsErrorsOfTheLine expects
    // the same value after an unclosed group runs to the end of the line.
    EXPECT_EQ(splitter.state, 7);
    // The buffer held "b" after the second call, so this shows the -1 calls blank it again.
    EXPECT_EQ(word, std::string(8, ' '));
    EXPECT_EQ(wordlen, 0);
}

// wordstart is 1-based. In "  alpha, beta ,gamma", "beta" begins at character 10 and "gamma" at
// 16. An empty word reports wordstart 0. nword 0 takes the last word. A number past the end gives
// -1 and leaves nwordcurr at the count of words present.
TEST(LineSplitter, TakesWordsByNumber) {
    const struct {
        std::string line;
        int nword;
        std::string word;
        int wordstart, status, nwordcurr;
    } cases[] = {
        {"a b", 1, "a", 1, 0, 1},
        {"a b", 2, "b", 3, 1, 2},
        {"a b", 0, "b", 3, 1, 2},
        {"a b", 3, "", 0, -1, 2},
        {"  alpha, beta ,gamma", 2, "beta", 10, 0, 2},
        {"  alpha, beta ,gamma", 3, "gamma", 16, 1, 3},
        {"a,,b", 2, "", 0, 0, 2},
        {"a,", 2, "", 0, 1, 2},
        {"a,", 3, "", 0, -1, 2},
        {"", 0, "", 0, -1, 0},
    };
    for (const auto& c : cases) {
        SplitterState splitter;
        // A request by number restarts the line whatever the state says.
        splitter.state = 3;
        splitter.position = 2;
        // A stale count of 5 must be replaced by the number of the word actually reached.
        splitter.nwordcurr = 5;
        std::string word(8, '?');
        int wordlen = -1;
        int wordstart = -1;
        int status = -9;
        r02gel(c.line, c.nword, " ,", " ", " ", 0, word, wordlen, wordstart, splitter, status);
        EXPECT_EQ(trimmed(word), c.word) << c.line << " word " << c.nword;
        // When the word fits, wordlen is its length, 0 for an empty word.
        EXPECT_EQ(wordlen, static_cast<int>(c.word.size()));
        EXPECT_EQ(wordstart, c.wordstart) << c.line << " word " << c.nword;
        EXPECT_EQ(status, c.status) << c.line << " word " << c.nword;
        EXPECT_EQ(splitter.nwordcurr, c.nwordcurr) << c.line << " word " << c.nword;
    }
}

TEST(LineSplitter, KeepsTheDelimitersMet) {
    SplitterState splitter;
    std::string word(8, ' ');
    int wordlen = 0;
    int wordstart = 0;
    int status = 0;
    // currdelim is the delimiter that ended the word just given, and prevdelim is the one that
    // ended the word before. The first word's prevdelim is a blank. currchar is the character the
    // splitter last examined.
    const struct {
        std::string word;
        int wordstart;
        char currchar, currdelim, prevdelim;
    } steps[] = {
        {"a", 1, ',', ',', ' '},
        {"b", 3, ';', ';', ','},
        {"c", 5, 'd', ' ', ';'},  // ended by spaces; "d" is read again next time
        {"d", 7, 'd', ' ', ' '},
    };
    for (const auto& step : steps) {
        // The same line is passed on every call. Only the record carries the position forward.
        r02gel("a,b;c d", -1, " ,;", " ", " ", 0, word, wordlen, wordstart, splitter, status);
        EXPECT_EQ(trimmed(word), step.word);
        EXPECT_EQ(wordstart, step.wordstart);
        EXPECT_EQ(splitter.currchar, step.currchar) << step.word;
        EXPECT_EQ(splitter.currdelim, step.currdelim) << step.word;
        EXPECT_EQ(splitter.prevdelim, step.prevdelim) << step.word;
    }
}

// One call of r02gel from a given state, with its console output.
struct Outcome {
    std::string word;
    // state is copied from the record after the call, so a test can see what the call left behind.
    int wordlen, status, state;
    std::string printed;
};

// Makes one r02gel call with modebound 0 and a blank buffer. status_in lets a test hand back a
// status the way a caller would after an error, as RejectsCharactersInTwoLists does with -4.
Outcome split_once(std::string_view line, int nword, std::string_view delimiters,
                   std::string_view boundaries, std::string_view linkers, SplitterState& splitter,
                   std::size_t word_size = 8, int status_in = 0) {
    std::string word(word_size, ' ');
    int wordlen = 0;
    int wordstart = 0;
    int status = status_in;
    // Capture must begin before the call and is ended by GetCapturedStdout in the return. Braced
    // initializers are evaluated left to right, so the word and state are read first.
    testing::internal::CaptureStdout();
    r02gel(line, nword, delimiters, boundaries, linkers, 0, word, wordlen, wordstart, splitter,
           status);
    return {trimmed(word), wordlen, status, splitter.state, testing::internal::GetCapturedStdout()};
}

TEST(LineSplitter, ReportsErrorsOfTheLine) {
    // The message ends with the single boundary character that could not be matched.
    const std::string unmatched = " R02GEL ---E- Unmatched boundaries: ";
    const struct {
        std::string line, delimiters, boundaries, linkers;
        // The cases differ in state. A linker at the start leaves 1. An opening boundary never
        // closed leaves 7, as for a finished line. A closing or mismatched boundary leaves 8. For
        // "[a)" and "'a(b' c", the message names the character that broke the pairing, not the one
        // opened first.
        int status, state;
        std::string printed;
    } cases[] = {
        {"=a", " ", " ", "=", -2, 1, " R02GEL ---E- No left word for linking.\n"},
        {"(a", " ", "()", " ", -3, 7, unmatched + "(\n"},
        {"'b c", " ", "''", " ", -3, 7, unmatched + "'\n"},
        {")", " ", "()", " ", -3, 8, unmatched + ")\n"},
        {"a) b", " ", "()", " ", -3, 8, unmatched + ")\n"},
        {"[a)", " ", "()[]", " ", -3, 8, unmatched + ")\n"},
        {"'a(b' c", " ", "()''", " ", -3, 8, unmatched + "'\n"},
    };
    for (const auto& c : cases) {
        SplitterState splitter;
        const Outcome got = split_once(c.line, -1, c.delimiters, c.boundaries, c.linkers, splitter);
        EXPECT_EQ(got.status, c.status) << c.line;
        EXPECT_EQ(got.state, c.state) << c.line;
        EXPECT_EQ(got.printed, c.printed) << c.line;
    }
}

TEST(LineSplitter, LinkerRightAfterDelimiterHasNoLeftWord) {
    SplitterState splitter;
    // The first call gives "a" and stops at the comma. In "x + y" only blanks precede the linker,
    // but here a delimiter does, so no word remains on its left.
    Outcome got = split_once("a, =b", -1, " ,", " ", "=", splitter);
    EXPECT_EQ(got.word, "a");
    EXPECT_EQ(got.status, 0);
    got = split_once("a, =b", -1, " ,", " ", "=", splitter);
    EXPECT_EQ(got.status, -2);
    EXPECT_EQ(got.printed, " R02GEL ---E- No left word for linking.\n");
}

TEST(LineSplitter, NestingDeeperThanTheStackIsRejected) {
    SplitterState splitter;
    // The length of boundstack limits nesting depth. Two characters allow two open levels, so the
    // third "(" is refused and boundlevel stays at 2.
    splitter.boundstack = "  ";
    const Outcome got = split_once("(((a))) b", -1, " ", "()", " ", splitter);
    EXPECT_EQ(got.status, -3);
    EXPECT_EQ(got.state, 8);
    EXPECT_EQ(got.printed, " R02GEL ---E- Boundaries nested too deeply: (\n");
    EXPECT_EQ(splitter.boundlevel, 2);

    SplitterState no_stack;
    // With no stack at all, even a single quote pair cannot open.
    no_stack.boundstack.clear();
    EXPECT_EQ(split_once("'a'", -1, " ", "''", " ", no_stack).status, -3);

    SplitterState deep_enough;
    // Three levels fit "(((a)))", and the group comes back whole with status 0.
    deep_enough.boundstack = "   ";
    const Outcome fits = split_once("(((a))) b", -1, " ", "()", " ", deep_enough);
    EXPECT_EQ(fits.word, "(((a)))");
    EXPECT_EQ(fits.status, 0);
}

TEST(LineSplitter, RejectsCharactersInTwoLists) {
    const std::string failed = " R02GEL ---E- Processing failed.\n";
    const struct {
        // The shared characters are ',' in delimiters and linkers, '(' in boundaries and linkers,
        // and ';' in delimiters and boundaries. A blank appears in several lists throughout these
        // tests without error. Each list is echoed with trailing blanks dropped but leading ones
        // kept, so the delimiters " ," show as two blanks then ','.
        std::string delimiters, boundaries, linkers, shown;
    } cases[] = {
        {" ,", " ", ",", cont + " delimiters:  ,\n" + cont + " boundaries:\n" + cont + " linkers:    ,\n"},
        {",", "()", "(", cont + " delimiters: ,\n" + cont + " boundaries: ()\n" + cont + " linkers:    (\n"},
        {";", "'';", "", cont + " delimiters: ;\n" + cont + " boundaries: '';\n" + cont + " linkers:\n"},
    };
    for (const auto& c : cases) {
        SplitterState splitter;
        const Outcome got = split_once("a b", -1, c.delimiters, c.boundaries, c.linkers, splitter);
        EXPECT_EQ(got.status, -4);
        EXPECT_EQ(got.state, 8);
        EXPECT_EQ(got.printed,
                  " R02GEL ---E- Nonunique character in delimiter/bound/link lists!\n" + c.shown + failed);

        // The failure persists until the state is set to 1 again.
        Outcome again = split_once("a b", -1, " ", " ", " ", splitter, 8, -4);
        EXPECT_EQ(again.printed, failed);
        EXPECT_EQ(again.status, -4);
        EXPECT_EQ(again.word, "");
        // Even a request by number, with status 0 passed in, comes back as -5 while the record
        // shows failure.
        again = split_once("a b", 1, " ", " ", " ", splitter, 8, 0);
        EXPECT_EQ(again.printed, failed);
        EXPECT_EQ(again.status, -5);  // never success from a failed record
        // Writing 1 into the state is the only reset shown, and after it "a" is read normally.
        splitter.state = 1;
        EXPECT_EQ(split_once("a b", -1, " ", " ", " ", splitter).word, "a");
    }
}

TEST(LineSplitter, RejectsStateOutsideRange) {
    // One value below the range, one above it, and one negative.
    for (const int state : {0, 9, -3}) {
        SplitterState splitter;
        splitter.state = state;
        const Outcome got = split_once("a b", -1, " ", " ", " ", splitter);
        EXPECT_EQ(got.status, -5);
        EXPECT_EQ(got.state, 8);
        EXPECT_EQ(got.printed, " R02GEL ---E- State value outside [1:8]: " + std::to_string(state) +
                                   "\n" + cont + " Check the R02GEL initialization.\n" +
                                   " R02GEL ---E- Processing failed.\n");
    }
}

TEST(LineSplitter, CutsWordsLongerThanTheWordText) {
    // The number in brackets is the size of the word buffer.
    const std::string warning = " R02GEL ---W- Exceeded maximum word length (3).\n";
    const struct {
        std::string line;
        std::size_t word_size;
        std::string word;
        int wordlen, status;
        // A truncated word that has more after it gives 2, and a truncated last word gives 3.
        // wordlen reports the full length, 5 for "abcde", while the buffer keeps only the first 3
        // characters. Each truncated word prints the warning twice. A zero-size buffer keeps
        // nothing but still reports 2. An exact fit such as "abc" in 3 is silent.
        std::string printed;
    } cases[] = {
        {"abcde f", 3, "abc", 5, 2, warning + warning},
        {"abcde", 3, "abc", 5, 3, warning + warning},
        {"abc", 3, "abc", 3, 1, ""},
        {"ab", 0, "", 2, 3, " R02GEL ---W- Exceeded maximum word length (0).\n"
                            " R02GEL ---W- Exceeded maximum word length (0).\n"},
    };
    for (const auto& c : cases) {
        SplitterState splitter;
        const Outcome got = split_once(c.line, -1, " ", " ", " ", splitter, c.word_size);
        EXPECT_EQ(got.word, c.word) << c.line;
        EXPECT_EQ(got.wordlen, c.wordlen) << c.line;
        EXPECT_EQ(got.status, c.status) << c.line;
        EXPECT_EQ(got.printed, c.printed) << c.line;
    }
    // The next word of the line fits again.
    testing::internal::CaptureStdout();
    const std::vector<Taken> both = next_words("abcde f", " ", " ", " ", 0, 3);
    testing::internal::GetCapturedStdout();
    // Truncation does not disturb the position: after "abc" with status 2, "f" follows as the last
    // word.
    EXPECT_EQ(both, (std::vector<Taken>{{"abc", 2}, {"f", 1}}));
}

TEST(LineSplitter, SurvivesStateRecordsItNeverWrote) {
    const struct {
        int position, boundlevel;
    } cases[] = {{-5, 0}, {1000, 0}, {2, 50}, {2, -7}};
    for (const auto& c : cases) {
        SplitterState splitter;
        splitter.state = 5;
        splitter.nwordcurr = 1;
        splitter.position = c.position;
        splitter.boundlevel = c.boundlevel;
        for (int call = 0; call < 5; ++call) {
            const Outcome got = split_once("(a (b) c)) d", -1, " ", "()", " ", splitter);
            // The line "(a (b) c)) d" is 12 characters long. Each of the five calls must return,
            // and none may report a word longer than the line.
            EXPECT_LE(got.wordlen, 12);
        }
    }
}

TEST(LineSplitter, LongLinesStayWithinTheirBounds) {
    std::string line;
    for (int i = 0; i < 2000; ++i) {
        line += 'w';
        line += std::to_string(i);
        // Even-numbered words end with ',' and odd ones with a blank. Word 1999 is odd, so the
        // line ends in a blank, which adds no empty word, unlike a trailing comma.
        line += i % 2 ? ' ' : ',';
    }
    // 2000 entries means the last word arrived with status 1 inside the 10000-call cap.
    EXPECT_EQ(next_words(line, " ,").size(), 2000u);

    const std::string open_group = "(" + std::string(5000, 'x');
    SplitterState splitter;
    const Outcome got = split_once(open_group, -1, " ", "()", " ", splitter, 4);
    EXPECT_EQ(got.status, -3);
    // wordlen counts the whole unclosed group, the "(" plus 5000 characters, although only 4 fit
    // the buffer.
    EXPECT_EQ(got.wordlen, 5001);
}

// --- r02tnw ---------------------------------------------------------------------------

SaveTTW fresh_record() {
    // All other elements start at zero. Index 0 is the "saveTTW(1)" that the first-call message
    // requires to be 1.
    SaveTTW save{};
    save[0] = 1;
    return save;
}

// r02tnw signals a truncated word that has more after it with -2, where r02gel uses 2, so the loop
// continues on -2 instead.
std::vector<Taken> words_of(std::string_view line, std::string_view delimiters, std::size_t size = 16) {
    SaveTTW save = fresh_record();
    std::vector<Taken> taken;
    for (int guard = 0; guard < 50; ++guard) {
        std::string word(size, '?');
        int wordlen = 0;
        int status = 0;
        r02tnw(line, -1, delimiters, word, wordlen, save, status);
        taken.push_back({trimmed(word), status});
        // Stopping here keeps the call that ended the line, as in next_words.
        if (status != 0 && status != -2) break;
    }
    return taken;
}

TEST(WordOfLine, TakesTheNextWordThroughTheSplitter) {
    const struct {
        std::string line, delimiters;
        std::size_t size;
        std::vector<Taken> words;
    } cases[] = {
        {"1.5, 2.5", " ,;", 16, {{"1.5", 0}, {"2.5", 1}}},
        {" 1;2 ,3 ", " ,;", 16, {{"1", 0}, {"2", 0}, {"3", 1}}},
        {"a,,b", ",", 16, {{"a", 0}, {"", 0}, {"b", 1}}},
        {"", " ,;", 16, {{"", -1}}},
        {"abcdef gh", " ", 4, {{"abcd", -2}, {"gh", 1}}},
        {"gh abcdef", " ", 4, {{"gh", 0}, {"abcd", 3}}},
    };
    // The capture only keeps truncation warnings out of the test log.
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        EXPECT_EQ(words_of(c.line, c.delimiters, c.size), c.words) << c.line;
    }
    testing::internal::GetCapturedStdout();
}

TEST(WordOfLine, KeepsItsPlaceInTheStateRecord) {
    SaveTTW save = fresh_record();
    // Element 5 must still come out right whatever these slots held before.
    save[4] = 77;  // leftovers from an earlier line do not matter at a new line
    save[8] = 77;
    std::string word(8, ' ');
    int wordlen = 0;
    int status = 0;
    const struct {
        std::string word;
        // In "ab, cd;e   ", position points at the delimiter that ended the word: the ',' at 3,
        // then the ';' at 7. save[3] stays 8, the place of the last nonblank 'e'. prevdelim is
        // stored as a character code.
        int state, count, position, wordstart, prevdelim;
    } steps[] = {
        {"ab", 3, 1, 3, 1, ' '},
        {"cd", 3, 2, 7, 5, ','},
        {"e", 7, 3, 8, 8, ';'},
    };
    for (const auto& step : steps) {
        r02tnw("ab, cd;e   ", -1, " ,;", word, wordlen, save, status);
        EXPECT_EQ(trimmed(word), step.word);
        EXPECT_EQ(save[0], step.state) << step.word;
        EXPECT_EQ(save[1], step.count) << step.word;
        EXPECT_EQ(save[2], step.position) << step.word;
        EXPECT_EQ(save[3], 8) << step.word;
        EXPECT_EQ(save[5], step.wordstart) << step.word;
        EXPECT_EQ(save[8], step.prevdelim) << step.word;
    }

    save = fresh_record();
    // A request by number sets the record, so the following -1 call continues with the word after
    // "cd".
    r02tnw("ab cd ef", 2, " ", word, wordlen, save, status);
    EXPECT_EQ(trimmed(word), "cd");
    EXPECT_EQ(status, 0);
    r02tnw("ab cd ef", -1, " ", word, wordlen, save, status);
    EXPECT_EQ(trimmed(word), "ef");
    EXPECT_EQ(status, 1);
}

TEST(WordOfLine, ReportsABrokenStateRecord) {
    std::string word(8, ' ');
    int wordlen = 0;
    int status = 0;
    SaveTTW save = fresh_record();
    // Without this call, the zero written below would be corrected to 1 by the first-call check
    // instead of being rejected.
    r02tnw("warm up", -1, " ", word, wordlen, save, status);  // the once-only check is spent

    save = fresh_record();
    save[0] = 0;
    testing::internal::CaptureStdout();
    r02tnw("a b", -1, " ", word, wordlen, save, status);
    // The prefix is R02GEL because r02tnw passes the record on to the splitter.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " R02GEL ---E- State value outside [1:8]: 0\n" + cont +
                  " Check the R02GEL initialization.\n R02GEL ---E- Processing failed.\n");
    EXPECT_EQ(status, -5);
    EXPECT_EQ(save[0], 8);

    // Status is cleared so the check shows the failed record itself produces the error.
    status = 0;
    testing::internal::CaptureStdout();
    r02tnw("a b", -1, " ", word, wordlen, save, status);
    // A record left at state 8 only repeats "Processing failed." on the next call.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " R02GEL ---E- Processing failed.\n");
    EXPECT_LT(status, -1);
}

// --- r02tnw1 --------------------------------------------------------------------------

struct Read {
    // False once a call returns no word, as for an empty or blank line.
    bool found;
    std::string word;
    int wordlen, status;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& r) {
    // Lets failing comparisons print all four members.
    return out << "{" << r.found << ", \"" << r.word << "\", " << r.wordlen << ", " << r.status << "}";
}

// Every word r02tnw1 gives for the line, and the first call that gives none.
std::vector<Read> read_words(std::string_view line, std::string_view separators, std::size_t size = 16) {
    // Like words_of, but it stops on the returned flag rather than on the status.
    SaveTTW save = fresh_record();
    std::vector<Read> reads;
    for (int guard = 0; guard < 50; ++guard) {
        std::string word(size, '?');
        int wordlen = -9;
        int status = -9;
        const bool found = r02tnw1(line, separators, word, wordlen, save, status);
        // Words are written into the buffer as it is and never change its size.
        EXPECT_EQ(word.size(), size);
        reads.push_back({found, trimmed(word), wordlen, status});
        if (!found) break;
    }
    return reads;
}

TEST(NextWord, ReadsWordsForSeparators) {
    const struct {
        std::string line, separators;
        std::size_t size;
        // Unlike the splitter, r02tnw1 keeps a blank inside a word when blanks are not separators
        // ("a b"). With an empty separator list, blanks and tabs still divide words. A truncated
        // word reports the stored length, 3, not 6, and a truncated last word ends with status 1.
        // A zero-size buffer yields no word at all.
        std::vector<Read> reads;
    } cases[] = {
        {"1.0, 2.0;3.0", " ,;", 16,
         {{true, "1.0", 3, 0}, {true, "2.0", 3, 0}, {true, "3.0", 3, 1}, {false, "", 0, -1}}},
        {"a,,b", ",", 16, {{true, "a", 1, 0}, {true, "", 0, 0}, {true, "b", 1, 1}, {false, "", 0, -1}}},
        {",a", ",", 16, {{true, "", 0, 0}, {true, "a", 1, 1}, {false, "", 0, -1}}},
        {"a,", ",", 16, {{true, "a", 1, 0}, {true, "", 0, 1}, {false, "", 0, -1}}},
        {"a ,b", " ,", 16, {{true, "a", 1, 0}, {true, "b", 1, 1}, {false, "", 0, -1}}},
        {"a b,c", ",", 16, {{true, "a b", 3, 0}, {true, "c", 1, 1}, {false, "", 0, -1}}},
        {"  x\ty  ", "", 16, {{true, "x", 1, 0}, {true, "y", 1, 1}, {false, "", 0, -1}}},
        {"x  ", " ", 16, {{true, "x", 1, 1}, {false, "", 0, -1}}},
        {"abcdef g", " ", 3, {{true, "abc", 3, -2}, {true, "g", 1, 1}, {false, "", 0, -1}}},
        {"g abcdef", " ", 3, {{true, "g", 1, 0}, {true, "abc", 3, 1}, {false, "", 0, -1}}},
        {"", " ,;", 16, {{false, "", 0, -1}}},
        {" \t ", " ,;", 16, {{false, "", 0, -1}}},
        {"abc", " ", 0, {{false, "", 0, -1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_words(c.line, c.separators, c.size), c.reads) << "line \"" << c.line << "\"";
    }
}

TEST(NextWord, KeepsItsPlaceInTheStateRecord) {
    SaveTTW save = fresh_record();
    std::string word(8, ' ');
    int wordlen = 0;
    int status = 0;
    const struct {
        std::string word;
        int state, count, position, wordstart, prevdelim;
    } steps[] = {
        {"ab", 3, 1, 4, 2, ' '},
        {"", 3, 2, 5, 0, ','},
        {"cd", 4, 3, 9, 7, ','},  // blanks are not delimiters to remember
        {"e", 7, 4, 10, 10, ','},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(r02tnw1(" ab,; cd e ", " ,;", word, wordlen, save, status));
        EXPECT_EQ(trimmed(word), step.word);
        EXPECT_EQ(save[0], step.state) << step.word;
        EXPECT_EQ(save[1], step.count) << step.word;
        EXPECT_EQ(save[2], step.position) << step.word;
        EXPECT_EQ(save[3], 10) << step.word;
        EXPECT_EQ(save[5], step.wordstart) << step.word;
        EXPECT_EQ(save[8], step.prevdelim) << step.word;
    }
    EXPECT_FALSE(r02tnw1(" ab,; cd e ", " ,;", word, wordlen, save, status));
    EXPECT_EQ(status, -1);

    // A record that continues beyond the end of a line has nothing more to give...
    save = fresh_record();
    save[0] = 2;
    // Position 99 lies past the two-character line.
    save[2] = 99;
    EXPECT_FALSE(r02tnw1("ab", " ", word, wordlen, save, status));
    // ...except the empty last word after a trailing separator.
    save[0] = 3;
    save[2] = 99;
    // State 3 here still yields the empty word after the final comma, ending at state 7.
    EXPECT_TRUE(r02tnw1("ab,", ",", word, wordlen, save, status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(save[0], 7);
}

TEST(NextWord, CountsAgreeWithTheWordCounter) {
    // Each line is read with three separator sets, giving 27 comparisons.
    const std::string lines[] = {"a,,b", ",a", "a,", ",", " , ", "1 2 3", " a ; b ,c;", ";;", "x"};
    for (const std::string& line : lines) {
        for (const std::string separators : {" ,;", ",", " "}) {
            int found = 0;
            // read_words ends with one not-found entry, so counting found flags gives exactly the
            // words delivered.
            for (const Read& r : read_words(line, separators)) found += r.found ? 1 : 0;
            EXPECT_EQ(found, r02numw1(line, separators)) << line << " / \"" << separators << "\"";
        }
    }
}

// The first-call check of the two readers runs once per process, so it is watched in a
// fresh process that writes what it saw to standard error and exits 0 only if all is right.
[[noreturn]] void exit_after_first_call(bool next_word_reader) {
    // Runs in the child of a death test. EXPECT macros there would not reach the parent, so the
    // exit code carries the verdict.
    std::string word(8, ' ');
    int wordlen = 0;
    int status = 0;
    SaveTTW save{};  // element 1 left at 0
    // Both prefixes are 13 characters wide: " R02TNW1 --E-" has one dash fewer to make up for the
    // longer name, so the same cont lines up under either.
    const std::string name = next_word_reader ? "R02TNW1 --E- " : "R02TNW ---E- ";
    const std::string expected = " " + name + "\"saveTTW(1)\" must be set to 1 at the first call\n" +
                                 cont + " with the given line. Corrected.\n";
    testing::internal::CaptureStdout();
    if (next_word_reader) {
        r02tnw1("abc def", " ", word, wordlen, save, status);
    } else {
        r02tnw("abc def", -1, " ", word, wordlen, save, status);
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    // The splitter stops on the "d" that ends the word, the reader on the blank.
    const int state_after = next_word_reader ? 4 : 3;
    // The unset record must be corrected, reported, and the first word still read.
    bool right = printed == expected && trimmed(word) == "abc" && status == 0 && save[0] == state_after;

    // Only the first call is checked.
    save = SaveTTW{};
    testing::internal::CaptureStdout();
    if (next_word_reader) {
        r02tnw1("abc def", " ", word, wordlen, save, status);
    } else {
        r02tnw("abc def", -1, " ", word, wordlen, save, status);
    }
    const std::string second = testing::internal::GetCapturedStdout();
    right = right && second.find("must be set to 1") == std::string::npos;
    // Writing to standard error puts what the child saw into the failure output of EXPECT_EXIT.
    std::cerr << printed << second;
    std::exit(right ? 0 : 1);
}

TEST(WordReadersDeathTest, FirstCallCorrectsAnUnsetRecord) {
    // The threadsafe style re-runs the test program in the child for this test alone, so no
    // earlier test has spent the once-per-process check there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each EXPECT_EXIT starts its own child, so each reader makes the first call in its process.
    EXPECT_EXIT(exit_after_first_call(false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exit_after_first_call(true), testing::ExitedWithCode(0), "");
}

// --- counters -------------------------------------------------------------------------

TEST(WordCount, CountsWordsForSeparators) {
    const struct {
        std::string line, separators;
        int count;
    } cases[] = {
        {"a,,b", ",", 3}, {",a", ",", 2},       {"a,", ",", 2},     {",", ",", 2},
        {"", ",", 0},     {"   ", " ", 0},      {"  a  b ", " ", 2}, {"a b", ",", 1},
        {"a , b", " ,", 2}, {"a;b c", " ;", 3}, {"a\tb", "", 2},    {"a b", "", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r02numw1(c.line, c.separators), c.count) << c.line << " / \"" << c.separators << "\"";
    }
}

// nwords counts runs of characters that are neither blanks, tabs, newlines nor commas, so empty
// fields count nothing: ",,," gives 0 and "a,,b" gives 2, where r02numw1 with "," gives 3.
TEST(WordCount, CountsRunsBetweenBlanksAndCommas) {
    const struct {
        std::string text;
        int count;
    } cases[] = {
        {" 1.0, 2.0  3.0 ", 3}, {"", 0}, {"   ", 0}, {",,,", 0}, {"a,b", 2},
        {"\ta\tb\n", 2},        {", a ,", 1}, {"a,,b", 2}, {"one", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(nwords(c.text), c.count) << c.text;
}

}  // namespace
}  // namespace util
