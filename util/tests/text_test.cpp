/*
 * Exercises the helpers for blank-padded text: significant length, case folding that leaves quoted
 * text alone, character-set and prefix tests, blank removal, range and pattern searches, and blank
 * filling. As the expected values show, the helpers report positions counted from 1, and 0 stands
 * for "not found" or "nothing significant".
 */
#include "util/text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace util {
namespace {

using namespace std::string_literals;

TEST(SignificantLength, CountsUpToTheLastNonSpace) {
    // Tab, NUL, CR, LF, VT and FF at the end count as padding just like blanks, while a blank
    // inside ("a b") counts as text. The s suffix keeps the embedded NUL in the test string.
    // r02len and lencs must agree on each case.
    const struct {
        std::string text;
        int length;
    } cases[] = {
        {"", 0}, {"    ", 0}, {"\t\0\r\n"s, 0}, {"ab\t  ", 2}, {"a b", 3}, {" x\v\f", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r02len(c.text), c.length) << '"' << c.text << '"';
        EXPECT_EQ(lencs(c.text), c.length);
    }
}

TEST(SignificantLength, FindsFirstAndLastCharacters) {
    int first = -1;
    int last = -1;
    // Positions count from 1: in "  ab c  " the 'a' at index 2 gives first = 3, and the 'c' at
    // index 5 gives last = 6.
    sigcha("  ab c  ", first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 6);
    // A blank or empty text sets both positions to 0, whatever they held before.
    sigcha(" ", first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    sigcha("", first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

// The source is copied from the start of the target. upcase fills the rest of a longer target with
// blanks, while locase keeps the target's old tail ("abcxxx"). A shorter target receives only its
// first characters.
TEST(CaseFolding, CopiesIntoTargetsOfOtherLengths) {
    std::string upper(6, '?');
    upcase("abc", upper);
    EXPECT_EQ(upper, "ABC   ");

    std::string lower = "xxxxxx";
    locase("ABC", lower);
    EXPECT_EQ(lower, "abcxxx");

    std::string short_target(2, '?');
    upcase("abc", short_target);
    EXPECT_EQ(short_target, "AB");
}

// Text between a pair of apostrophes keeps its case. After an apostrophe without a partner ("a'bc
// de"), nothing more is changed. In "A'B'C" only the B lies inside the pair, so only A and C are
// lowered.
TEST(CaseFolding, LeavesQuotedTextAlone) {
    std::string target(11, ' ');
    upcase("set 'abc' x", target);
    EXPECT_EQ(target, "SET 'abc' X");
    std::string unmatched(7, ' ');
    upcase("a'bc de", unmatched);
    EXPECT_EQ(unmatched, "A'bc de");
    std::string lowered(5, ' ');
    locase("A'B'C", lowered);
    EXPECT_EQ(lowered, "a'B'c");
}

// Mode 1 folds to upper case, -1 to lower case, and 2 swaps each letter's case. Modes 0 and 3
// leave the text as it was. The digit and the trailing blank never change.
TEST(CaseFolding, ConvertsSignificantPartByMode) {
    const struct {
        int mode;
        std::string expected;
    } cases[] = {{1, "ABC1 "}, {-1, "abc1 "}, {2, "AbC1 "}, {0, "aBc1 "}, {3, "aBc1 "}};
    for (const auto& c : cases) {
        std::string text = "aBc1 ";
        r02case(text, c.mode);
        EXPECT_EQ(text, c.expected) << "mode " << c.mode;
    }
}

TEST(CharacterSets, TestsMembership) {
    EXPECT_TRUE(r02cco1(" ", " ,;", 0));  // the leading blank lies inside the significant part
    // When the set is all blanks it has no significant part, so even a blank text finds no member.
    EXPECT_FALSE(r02cco1(" ", "   ", 0));
    EXPECT_FALSE(r02cco1("", "abc", 0));
    // A third argument of 0 compares case-sensitively; 1 and -1 both ignore case.
    EXPECT_FALSE(r02cco1("A", "abc", 0));
    EXPECT_TRUE(r02cco1("A", "abc", 1));
    EXPECT_TRUE(r02cco1("A", "abc", -1));

    // An all-blank text has nothing significant to test, and an empty set matches nothing.
    EXPECT_TRUE(r02cco2("xyz,", ",;", 0));
    EXPECT_FALSE(r02cco2("xyz ", ",;", 0));
    EXPECT_FALSE(r02cco2("   ", " ,", 0));
    EXPECT_FALSE(r02cco2("abc", "", 0));
}

TEST(Prefix, ComparesSignificantParts) {
    // The second text's significant part must begin the first's. Mode 1 ignores case and 0 does
    // not. A blank or empty prefix matches a blank text but not "abc". Trailing blanks on either
    // side are ignored.
    EXPECT_TRUE(r02cts2("WRITE data", "write", 1));
    EXPECT_FALSE(r02cts2("WRITE data", "write", 0));
    EXPECT_TRUE(r02cts2("  ", "", 0));
    EXPECT_FALSE(r02cts2("abc", "  ", 0));
    EXPECT_FALSE(r02cts2("ab", "abc", 0));
    EXPECT_TRUE(r02cts2("abc   ", "ab  ", 0));
}

TEST(SpaceRemoval, MovesCharactersLeft) {
    std::string text = "a b c";
    int length = -1;
    // Blanks are squeezed out and the freed positions at the end are filled with blanks. length
    // gets the new significant length: "a b c" becomes "abc  " with 3.
    r02rmsp(text, length);
    EXPECT_EQ(text, "abc  ");
    EXPECT_EQ(length, 3);

    std::string trailing_tab = "ab\t";
    // The tab is not removed, but as trailing padding it is left out of the length of 2.
    r02rmsp(trailing_tab, length);
    EXPECT_EQ(trailing_tab, "ab\t");  // nothing overwrites the TAB
    EXPECT_EQ(length, 2);

    std::string empty;
    r02rmsp(empty, length);
    EXPECT_EQ(length, 0);
}

TEST(RangeSearch, ScansForwardsAndBackwards) {
    const struct {
        std::string text;
        int first;
        int last;
        int expected;
    } cases[] = {
        {"a,b,c", 0, 0, 2},    // whole significant part, forwards
        {"a,b,c", -1, -1, 4},  // backwards from the last position
        {"a,b,c", 5, 2, 4},    // 5, 4, 3, 2
        {"a,b,c", 3, 3, 0},
        {"a,b,c", 9, 0, 0},    // start past the end becomes the last position (5); ends at 5
        {"a,b,c", 2, 100, 2},
        {"     ", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A first greater than last scans backwards. A last of 100 is clamped to the text, so (2,
        // 100) still finds the comma at 2. A blank text gives 0.
        EXPECT_EQ(r02lpc(",", c.text, c.first, c.last, 0), c.expected)
            << c.text << ' ' << c.first << ' ' << c.last;
    }
    // A set made only of blanks finds nothing. Mode 1 makes the search ignore case, so "B" finds
    // the 'b' at 2.
    EXPECT_EQ(r02lpc("   ", "a,b", 0, 0, 0), 0);
    EXPECT_EQ(r02lpc("B", "abc", 0, 0, 1), 2);
}

TEST(PatternSearch, HonoursWordBoundaries) {
    const struct {
        std::string pattern;
        std::string text;
        int first;
        int last;
        std::string separators;
        int mode;
        int expected;
    } cases[] = {
        {"def", "abcdef def", 0, 0, " ", 0, 8},
        {"def", "abcdef def", 0, 0, "?", 0, 4},
        {"def", "abcdef def", 0, 0, "", 0, 4},     // no separator argument: rule off
        {"def", "abcdef def", 0, 0, "   ", 0, 8},  // blank set becomes a single blank
        {"DEF", "abcdef def", 0, 0, " ", 1, 8},
        {"DEF", "abcdef def", 0, 0, " ", 0, 0},
        {"def", "abcdef def", 0, 5, "?", 0, 4},    // last bounds the candidates
        {"def", "abcdef def", 5, 0, "?", 0, 8},
        {"def", "abcdef def", 8, 0, " ", 0, 8},    // separator just before the start counts
        {"def", "abc,def", 0, 0, " ,", 0, 5},
        {"xyz", "abcdef", 0, 0, " ", 0, 0},
        {"abcdefg", "abc", 0, 0, " ", 0, 0},
    };
    for (const auto& c : cases) {
        // With " " or " ," as separators, a match must start right after a separator, which skips
        // the "def" inside "abcdef" and gives 8. With "?", the first "def" at 4 is accepted. Mode
        // 1 ignores case, and an absent pattern, or one longer than the text, gives 0.
        EXPECT_EQ(r02lps1(c.pattern, c.text, c.first, c.last, c.separators, c.mode), c.expected)
            << c.pattern << " in " << c.text << " from " << c.first << " sep '" << c.separators << "'";
    }
}

TEST(Blanks, ClearAndFixedText) {
    std::string text = "abc";
    // r02clear keeps the length and blanks each position. fixed_text pads with blanks or cuts to
    // exactly the given length.
    r02clear(text);
    EXPECT_EQ(text, "   ");
    EXPECT_EQ(fixed_text("UNIX", 6), "UNIX  ");
    EXPECT_EQ(fixed_text("March", 3), "Mar");
}

}  // namespace
}  // namespace util
