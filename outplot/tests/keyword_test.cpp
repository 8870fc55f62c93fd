/*
 * Tests outplot::R02KEY, which matches a word against a table of fixed-width keyword entries. Each
 * case pads the word to a chosen width and builds the same table with util::fixed_text. It then
 * calls R02KEY with every output preset and compares the result, the status, the word as left on
 * return and the reported length. The parameterised cases cover unique and ambiguous
 * abbreviations, words with no entry, over-long words, empty and negative entry counts and a word
 * buffer shorter than the entry. A second test checks a one-letter table, in which each letter
 * must match only itself.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "outplot/keyword.hpp"
#include "util/text.hpp"

namespace {

// Every entry is padded or cut to the same width, so each row of the table is exactly width
// characters long, the fixed-width layout R02KEY is given.
std::vector<std::string> table_of(std::initializer_list<const char*> entries, std::size_t width) {
    std::vector<std::string> table;
    for (const char* entry : entries) table.push_back(util::fixed_text(entry, width));
    return table;
}

// One lookup: the word, the size of the buffer it is padded to, how many leading table entries
// R02KEY may try, and the result and status expected back.
struct KeyCase {
    const char* word;
    std::size_t word_size;
    int entries;
    int result;
    int status;
    const char* word_after;  // significant part of the word on return
};

// Lets gtest show a failing case by its quoted word rather than by the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << '"' << c.word << '"'; }

class KeywordLookup : public testing::TestWithParam<KeyCase> {};

TEST_P(KeywordLookup, FindsTheEntryTheWordAbbreviates) {
    const KeyCase& c = GetParam();
    // "INPUT" and "INTERVAL" share the prefix "IN", so "IN" matches both while "INP" matches only
    // one. The two blank rows check that empty entries are never taken as matches.
    const std::vector<std::string> table = table_of({"INPUT", "INTERVAL", "OUTPUT", "K", "", ""}, 8);
    std::string word = util::fixed_text(c.word, c.word_size);
    // Each output starts at -9, so an output that R02KEY leaves unset cannot match an expected 0
    // or 1 by accident.
    int result = -9;
    int length = -9;
    int status = -9;
    outplot::R02KEY(word, table, c.entries, result, length, status);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(status, c.status);
    // On a unique match the word is rewritten, for example "OUT" becomes "OUTPUT", but it must
    // keep its padded size.
    EXPECT_EQ(word.size(), c.word_size);
    EXPECT_EQ(util::significant_part(word), c.word_after);
    // The reported length must agree with util::lencs on the word as returned, for example 6 once
    // "OUT" has become "OUTPUT".
    EXPECT_EQ(length, util::lencs(word));
}

// In the INTERVALS case the buffer is 12 wide, so the nine-letter word fits there but is longer
// than the 8-character entries. In the width-3 case the buffer cannot hold "OUTPUT", so the word
// stays "OUT" and the status is -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordLookup,
    testing::Values(KeyCase{"OUT", 8, 6, 1, 0, "OUTPUT"},            // unique abbreviation
                    KeyCase{"OUTPUT", 8, 6, 1, 0, "OUTPUT"},         // whole entry
                    KeyCase{"INP", 8, 6, 1, 0, "INPUT"},             // unique among similar ones
                    KeyCase{"IN", 8, 6, 2, -2, "IN"},                // two entries begin with it
                    KeyCase{"X", 8, 6, 0, -1, "X"},                  // no entry
                    KeyCase{"OUTPUTS", 8, 6, 0, -1, "OUTPUTS"},      // longer than the entry
                    KeyCase{"INTERVALS", 12, 6, 0, 0, "INTERVALS"},  // longer than the width
                    KeyCase{"OUT", 8, 0, 0, 0, "OUT"},               // no entries
                    KeyCase{"OUT", 8, -3, 0, 0, "OUT"},              // negative count
                    KeyCase{"OUT", 8, 2, 0, -1, "OUT"},              // only the first two tried
                    KeyCase{"OUT", 3, 6, 1, -3, "OUT"},              // entry cut to the word
                    KeyCase{"K", 8, 6, 1, 0, "K"},                   // empty entries never match
                    KeyCase{"", 8, 6, 2, -2, ""}));                  // an empty word is ambiguous

// Only the four letters themselves must match, each with length 1. Longer words such as "PX" or
// "KEEP", and characters that are not in the table, must give result 0 and status -1.
TEST(KeywordLookup, OneLetterTableOfOutplotMatchesOnlyExactLetters) {
    const std::vector<std::string> table = table_of({"I", "D", "P", "K", "", "", "", ""}, 8);
    for (const char* option : {"I", "D", "P", "K"}) {
        std::string word = util::fixed_text(option, 8);
        int result = 0;
        int length = 0;
        int status = 0;
        outplot::R02KEY(word, table, 8, result, length, status);
        EXPECT_EQ(result, 1) << option;
        EXPECT_EQ(status, 0) << option;
        EXPECT_EQ(length, 1) << option;
    }
    for (const char* option : {"PX", "II", "2", "KEEP"}) {
        std::string word = util::fixed_text(option, 8);
        int result = 0;
        int length = 0;
        int status = 0;
        outplot::R02KEY(word, table, 8, result, length, status);
        EXPECT_EQ(result, 0) << option;
        EXPECT_EQ(status, -1) << option;
    }
}

}  // namespace
