/*
 * Checks that i05mes starts a new output line at each "/&@" mark and begins each printed line with
 * a blank. An empty piece between marks prints a bare line end. Nothing follows a final mark, even
 * with blanks after it. A 300-character text is printed whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/messages.hpp"

namespace util {
namespace {

TEST(OutplotMessages, BreakLinesAtMarks) {
    const struct {
        std::string text;
        std::string printed;
    } cases[] = {
        {"Line one/&@Line two", " Line one\n Line two\n"},
        {"/&@/&@x", "\n\n x\n"},
        {"x/&@", " x\n"},
        {"x/&@   ", " x\n"},
        {"plain", " plain\n"},
        {std::string(300, 'y'), " " + std::string(300, 'y') + "\n"},  // no 255-character cut
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        i05mes(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.text;
    }
}

}  // namespace
}  // namespace util
