/*
 * Calls r02gel once per case, with a SplitterState set to a chosen entry state and a word buffer
 * whose size is the longest word allowed. It captures standard output and checks the printed lines
 * and the status. Cases cover a linker with no word to its left and unmatched boundaries, an
 * overlong word, and a character in two lists. The remaining cases are a state outside 1 to 8 and
 * state 8, which gives only the failure line.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/words.hpp"

// outplot's build of the line splitter: the same words, its messages in outplot's form.

namespace util {
namespace {

struct SplitCase {
    std::string name;
    std::string line, delimiters, boundaries, linkers;
    int state;  // the splitter's state on entry
    std::size_t word_size;
    int status;
    std::string printed;
};

// Printed last after the -4 and -5 errors.
const std::string failed = " -E-R02GEL- Processing failed.\n";
// Detail lines after an error start with a blank and these 11 blanks.
const std::string indent(11, ' ');

TEST(OutplotLineSplitter, WritesItsMessagesSeverityFirst) {
    const SplitCase cases[] = {
        {"linker without a word on its left", "=a b", " ,", "''\"\"", "=", 1, 8, -2,
         " -E-R02GEL- No left word for linking.\n"},
        {"quote left open at the end of the line", "'b c", " ,", "''\"\"", "=", 1, 8, -3,
         " -E-R02GEL- Unmatched boundaries [']\n"},
        {"closing boundary that closes nothing", "a) b", " ", "()", " ", 1, 8, -3,
         " -E-R02GEL- Unmatched boundaries [)]\n"},
        {"word longer than the word text", "abcde", " ", " ", " ", 1, 3, 3,
         " -W-R02GEL- Exceeded maximum word length (3).\n"
         " -W-R02GEL- Exceeded maximum word length (3).\n"},
        {"a character in two lists", "a b", " ,", " ", ",", 1, 8, -4,
         " -E-R02GEL- Nonunique character in delimiter/bound/link lists!\n " + indent + "delimiters: | ,|\n " +
             indent + "boundaries: | |\n " + indent + "linkers:    |,|\n" + failed},
        {"state outside its range", "a b", " ", " ", " ", 9, 8, -5,
         " -E-R02GEL- State value outside range [1:8]: 9\n " + indent + "Check for R02GEL initialization.\n" +
             failed},
        {"failed state record", "a b", " ", " ", " ", 8, 8, -5, failed},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SplitterState splitter;
        splitter.state = c.state;
        // With word_size 3, "abcde" exceeds the buffer; the warning is printed twice and the
        // status is 3.
        std::string word(c.word_size, ' ');
        int wordlen = 0;
        int wordstart = 0;
        int status = 0;
        testing::internal::CaptureStdout();
        r02gel(c.line, -1, c.delimiters, c.boundaries, c.linkers, 0, word, wordlen, wordstart, splitter, status);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
}  // namespace util
