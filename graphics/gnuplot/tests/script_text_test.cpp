/*
 * Table tests for significant_part, which trims spaces and tabs at both ends, and gnuplot_string,
 * which turns text into the inside of a double-quoted gnuplot string.
 */
#include "script_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace graphics {
namespace {

TEST(SignificantPart, DropsLeadingAndTrailingSpaces) {
    const struct {
        std::string text;
        std::string part;
    } cases[] = {
        {"  lg J  ", "lg J"}, {"s", "s"}, {"", ""}, {"     ", ""}, {"\ta b\t", "a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(significant_part(c.text), c.part) << c.text;
}

TEST(GnuplotString, EscapesWhatCouldEndTheStringOrRunACommand) {
    const struct {
        std::string text;
        std::string inside;
    } cases[] = {
        {"Input file(s) : data.dat", "Input file(s) : data.dat"},
        {"lg(ALPHA) 'q' ; @macro $x", "lg(ALPHA) 'q' ; @macro $x"},
        {"a\"b", "a\\\"b"},
        {"\"; system \"touch x\"; \"", "\\\"; system \\\"touch x\\\"; \\\""},
        {"`touch x`", "\\140touch x\\140"},
        {"C:\\data\\", "C:\\134data\\134"},
        {"\\1345", "\\1341345"},
        {"line\nbreak\rtab\tdel\x7f", "line break tab del "},
        {"\xc3\xa5ngstr\xc3\xb6m", "\xc3\xa5ngstr\xc3\xb6m"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(gnuplot_string(c.text), c.inside) << c.text;
}

}  // namespace
}  // namespace graphics
