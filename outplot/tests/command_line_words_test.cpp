/*
 * Checks the routines that split a command line into words. R02NUMW3 counts words for given
 * delimiter, boundary and linker sets. R02GEL0 and R02TNW3 hand out one word per call into a
 * blank-padded buffer and keep their place in a WordCursor, whose restart field is set to 1 before
 * starting over. R02UNQ removes an enclosing pair, R02ENCL tests both ends of a text and R02LJUST
 * moves text left. The death tests run each routine's first call in a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include <string>
#include <vector>

#include "outplot/command_line.hpp"
#include "test_support/case_text.hpp"

namespace outplot {
namespace {

// Drops trailing blanks only, since the routines pad their fixed-length buffers with blanks. An
// all-blank text gives an empty string.
std::string trimmed(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

struct CountCase {
    std::string line;
    std::string delimiters, boundaries, linkers;
    int count;
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << test_support::quoted(c.line) << ", delimiters " << test_support::quoted(c.delimiters) << ", boundaries "
         << test_support::quoted(c.boundaries) << ", linkers " << test_support::quoted(c.linkers);
}

class WordCount : public testing::TestWithParam<CountCase> {};

TEST_P(WordCount, CountsTheSplittersWords) {
    const CountCase& c = GetParam();
    // Anything R02NUMW3 prints is captured and thrown away.
    testing::internal::CaptureStdout();
    EXPECT_EQ(R02NUMW3(c.line, c.delimiters, c.boundaries, c.linkers), c.count);
    testing::internal::GetCapturedStdout();
}

// With blank and comma as delimiters, "lyz.out /2,/K" has 3 words, and the quoted "my data.out"
// counts as one. The linker joins "a = b" into one word, so "a = b c" counts 2. Blank lines, an
// unmatched quote and a leading linker all give 0.
INSTANTIATE_TEST_SUITE_P(Cases, WordCount,
                         testing::Values(CountCase{"lyz.out /2,/K", " ,", "''\"\"", "=", 3},
                                         CountCase{"'my data.out' /I", " ,", "''\"\"", "=", 2},
                                         CountCase{"a = b c", " ,", "''\"\"", "=", 2}, CountCase{"", " ,", "''\"\"", "=", 0},
                                         CountCase{"     ", " ,", "''\"\"", "=", 0},
                                         CountCase{"a 'b c", " ,", "''\"\"", "=", 0},   // unmatched quote
                                         CountCase{"= a", " ,", "''\"\"", "=", 0},      // linker with nothing left
                                         CountCase{"a:b:c", ":", " ", " ", 3}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return test_support::as_name(info.param.line);
                         });

// With word number -1, R02GEL0 hands out the next word on each call. Status is 0 while words
// remain and 1 on the last, so the loop stops on the first nonzero status. Only the blank delimits
// here, so colon and comma stay inside words.
TEST(WordAccess, TakesWordsOneByOne) {
    const std::string line = "  Reciprocal space: Rg =   12.5 ,x";
    std::string word(16, ' ');
    int wordlen = 0;
    int status = 0;
    WordCursor cursor;
    std::vector<std::string> words;
    do {
        R02GEL0(line, -1, " ", word, wordlen, cursor, status);
        // A negative status means no word was delivered, so only 0 and 1 add to the list.
        if (status >= 0) words.push_back(trimmed(word));
    } while (status == 0);
    EXPECT_EQ(words, (std::vector<std::string>{"Reciprocal", "space:", "Rg", "=", "12.5", ",x"}));
    EXPECT_EQ(status, 1);

    // A restart of 1 makes the routine start over on the line to find word 5. word_start counts
    // from 1: the "1" of "12.5" is at index 27 of the string, which gives 28.
    cursor.restart = 1;
    R02GEL0(line, 5, " ", word, wordlen, cursor, status);
    EXPECT_EQ(trimmed(word), "12.5");
    EXPECT_EQ(wordlen, 4);
    EXPECT_EQ(cursor.word_start, 28);
}

// With the command-line sets the quotes stay in word 2, the comma ends it, and the linker keeps
// "y=z" whole. Status is 0 after word 2, as words remain, and 1 after word 3, the last.
TEST(WordAccess, NumberedWordWithTheCommandLineSets) {
    const std::string line = "x 'p q',y=z";
    std::string word(16, ' ');
    int wordlen = 0;
    int status = 0;
    WordCursor cursor;
    R02TNW3(line, 2, command_line_delimiters, command_line_boundaries, command_line_linkers, word, wordlen,
            cursor, status);
    EXPECT_EQ(trimmed(word), "'p q'");
    EXPECT_EQ(status, 0);
    cursor.restart = 1;
    R02TNW3(line, 3, command_line_delimiters, command_line_boundaries, command_line_linkers, word, wordlen,
            cursor, status);
    EXPECT_EQ(trimmed(word), "y=z");
    EXPECT_EQ(status, 1);
}

// A three-character buffer keeps "abc" of "abcdef". Cutting a word that is not the last on the
// line gives -2.
TEST(WordAccess, CutWordThatIsNotTheLast) {
    std::string word(3, ' ');
    int wordlen = 0;
    int status = 0;
    WordCursor cursor;
    testing::internal::CaptureStdout();
    R02TNW3("abcdef g", 1, " ", " ", " ", word, wordlen, cursor, status);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(word, "abc");
    EXPECT_EQ(status, -2);
}

// Asking for word 5 of a four-word line gives -1 and a blank buffer.
TEST(WordAccess, MissingWord) {
    std::string word(8, ' ');
    int wordlen = 0;
    int status = 0;
    WordCursor cursor;
    R02GEL0("a b c d", 5, " ", word, wordlen, cursor, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(trimmed(word), "");
}

// opening is blank when nothing is removed. length is the expected significant length of the
// result.
struct UnquoteCase {
    std::string text;
    std::string set;
    std::string result;
    char opening;
    int length;
};

void PrintTo(const UnquoteCase& c, std::ostream* out) {
    *out << test_support::quoted(c.text) << ", quotes " << test_support::quoted(c.set);
}

class Unquote : public testing::TestWithParam<UnquoteCase> {};

TEST_P(Unquote, RemovesOnePair) {
    const UnquoteCase& c = GetParam();
    std::string text = c.text;
    // Preset so the checks show whether the routine wrote them. With a blank set, length stays 77
    // while opening is still set to blank.
    char opening = '?';
    int length = 77;
    R02UNQ(text, c.set, opening, length);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(opening, c.opening);
    EXPECT_EQ(length, c.length);
}

// Removing the pair moves the inner text left: "  'a b'  " becomes "a b" padded to nine
// characters, length 3. With only the double quote in the set, just the outer pair of ""x"" comes
// off. Unequal ends or a lone quote leave the text alone. The length counts from position 1, so "
// ' " gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unquote,
    testing::Values(UnquoteCase{"  'a b'  ", "''\"\"", "a b      ", '\'', 3},
                    UnquoteCase{"\"\"x\"\"", "\"", "\"x\"  ", '"', 3},
                    UnquoteCase{"'a\"", "''\"\"", "'a\"", ' ', 3},   // not a pair
                    UnquoteCase{" ''  ", "''", "     ", '\'', 0},    // nothing inside
                    UnquoteCase{" ' ", "''", " ' ", ' ', 2},          // one character alone
                    UnquoteCase{",a,", ",", "a  ", ',', 1}, UnquoteCase{"'a'", "   ", "'a'", ' ', 77},
                    UnquoteCase{"    ", "''", "    ", ' ', 0}),
    [](const testing::TestParamInfo<UnquoteCase>& info) { return test_support::as_name(info.param.text); });

struct EnclosedCase {
    std::string text;
    std::string set;
    int case_mode;
    bool enclosed;
};

void PrintTo(const EnclosedCase& c, std::ostream* out) {
    *out << test_support::quoted(c.text) << ", ends " << test_support::quoted(c.set) << ", case mode " << c.case_mode;
}

class Enclosed : public testing::TestWithParam<EnclosedCase> {};

// True only when the first and last nonblank characters are the same member of the set, so a lone
// character fails. Case mode 1 lets "axA" match the set "A".
TEST_P(Enclosed, NeedsTheSameCharacterAtBothEnds) {
    const EnclosedCase& c = GetParam();
    char first = '?';
    char last = '?';
    int first_position = 0;
    int last_position = 0;
    EXPECT_EQ(R02ENCL(c.text, c.set, first, last, first_position, last_position, c.case_mode), c.enclosed);
}

INSTANTIATE_TEST_SUITE_P(Cases, Enclosed,
                         testing::Values(EnclosedCase{" 'x' ", "'\"", 0, true}, EnclosedCase{"'x\"", "'\"", 0, false},
                                         EnclosedCase{"'", "'", 0, false}, EnclosedCase{"axA", "A", 1, true},
                                         EnclosedCase{"axA", "A", 0, false}, EnclosedCase{"", "'", 0, false},
                                         EnclosedCase{"x'", "'", 0, false}),
                         [](const testing::TestParamInfo<EnclosedCase>& info) {
                             // The case mode keeps apart the names of the two "axA" cases.
                             return test_support::as_name(info.param.text) + "_case_mode_" +
                                    test_support::as_name(info.param.case_mode);
                         });

struct JustifyCase {
    std::string text;
    std::string result;
    int length;
};

void PrintTo(const JustifyCase& c, std::ostream* out) { *out << test_support::quoted(c.text); }

class LeftJustify : public testing::TestWithParam<JustifyCase> {};

// Leading blanks move to the end, keeping the size and the inner blanks: "   a  B " gives "a  B
// " with length 4. The preset of 99 shows that blank and empty texts set length to 0.
TEST_P(LeftJustify, MovesTextLeft) {
    const JustifyCase& c = GetParam();
    std::string text = c.text;
    int length = 99;
    R02LJUST(text, length);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(length, c.length);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftJustify,
                         testing::Values(JustifyCase{"   a  B ", "a  B    ", 4}, JustifyCase{"ab", "ab", 2},
                                         JustifyCase{"    ", "    ", 0}, JustifyCase{"", "", 0},
                                         JustifyCase{" ", " ", 0}, JustifyCase{"x", "x", 1}),
                         [](const testing::TestParamInfo<JustifyCase>& info) {
                             return test_support::as_name(info.param.text);
                         });

}  // namespace
}  // namespace outplot

namespace outplot {
namespace {

// The check runs at the first call of each routine in the process, so each case runs in a
// fresh copy of the test program.
struct FirstCallCase {
    bool tnw3;
    std::string message;
};

void PrintTo(const FirstCallCase& c, std::ostream* out) { *out << (c.tnw3 ? "R02TNW3" : "R02GEL0"); }

class WordAccessDeathTest : public testing::TestWithParam<FirstCallCase> {};

// restart is 5 on purpose: the routine must warn, correct it and still return word 2. The child
// writes the captured console text and the bracketed word to stderr, where EXPECT_EXIT matches
// them.
TEST_P(WordAccessDeathTest, FirstCallCorrectsAForgottenRestart) {
    // This style runs the test program again for the child instead of forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FirstCallCase& c = GetParam();
    EXPECT_EXIT(
        {
            std::string word(8, ' ');
            int wordlen = 0;
            int status = 0;
            WordCursor cursor;
            cursor.restart = 5;
            testing::internal::CaptureStdout();
            if (c.tnw3) {
                R02TNW3("a b", 2, " ", " ", " ", word, wordlen, cursor, status);
            } else {
                R02GEL0("a b", 2, " ", word, wordlen, cursor, status);
            }
            std::cerr << testing::internal::GetCapturedStdout() << "[" << word << "]";
            std::exit(0);
        },
        testing::ExitedWithCode(0), c.message);
}

// Anchored at both ends, the pattern expects the warning, its continuation line and word 2 padded
// to eight characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordAccessDeathTest,
    testing::Values(FirstCallCase{true, "^ R02TNW3 --W- \"saveTTW\\(1\\)\" must be set to 1 at the first call\n"
                                        "              with the given line. Corrected.\n\\[b       \\]$"},
                    FirstCallCase{false, "^ R02GEL0 --W- \"saveTTW\\(1\\)\" must be set to 1 at the first call\n"
                                         "              with the given line. Corrected.\n\\[b       \\]$"}),
    [](const testing::TestParamInfo<FirstCallCase>& info) { return info.param.tnw3 ? "R02TNW3" : "R02GEL0"; });

}  // namespace
}  // namespace outplot
