/*
 * Tests read_distribution_table, which is given the lines of an engine output file, the index of
 * the first line after a distribution table header, and a word count. It returns the table's r,
 * value and error columns, their column count, and the two radii of gyration read from the lines
 * after the rows. The cases cover the 4.x layout, a table that ends the file, two-word rows, and
 * how the fifth blank-separated word gives each radius or 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "outplot/run_distribution.hpp"

namespace {

using testing::DoubleEq;
using testing::Pointwise;

TEST(RunDistribution, TableOfLayoutFourWithTheTwoRadiiAfterIt) {
    // Blank lines inside the table are passed over. Each radius comes from the fifth word of its
    // line: "Reciprocal space: Rg = 38.73" splits into five words, the last of which is 38.73.
    const std::vector<std::string> lines{
        "       R          P(R)      ERROR",
        "",
        "  0.0000E+00  0.0000E+00  0.0000E+00",
        "  0.1151E+01  0.3899E-02  0.3154E-03",
        "  0.2302E+01  0.1165E-01  0.4513E-03",
        "          Reciprocal space: Rg =   38.73     , I(0) =   0.9798E+03",
        "     Real space: Rg =   38.63 +- 0.028  I(0) =   0.9798E+03 +-  0.2697E+01"};
    const outplot::DistributionTable table = outplot::read_distribution_table(lines, 1, 5);
    EXPECT_THAT(table.r, Pointwise(DoubleEq(), std::vector<double>{0.0, 1.151, 2.302}));
    EXPECT_THAT(table.value, Pointwise(DoubleEq(), std::vector<double>{0.0, 0.003899, 0.01165}));
    EXPECT_THAT(table.error, Pointwise(DoubleEq(), std::vector<double>{0.0, 0.0003154, 0.0004513}));
    EXPECT_EQ(table.columns, 3);
    EXPECT_DOUBLE_EQ(table.rg_reciprocal, 38.73);
    EXPECT_DOUBLE_EQ(table.rg_real, 38.63);
}

TEST(RunDistribution, TableAtTheEndOfTheFileHasNoRadii) {
    // When the rows end the file, there are no radius lines, so both radii stay 0.
    const std::vector<std::string> lines{"R P(R) ERROR", "", "0 0 0", "1 0.5 0.1", "2 0 0"};
    const outplot::DistributionTable table = outplot::read_distribution_table(lines, 1, 5);
    EXPECT_EQ(table.r.size(), 3u);
    EXPECT_EQ(table.columns, 3);
    EXPECT_EQ(table.rg_reciprocal, 0.0);
    EXPECT_EQ(table.rg_real, 0.0);
}

struct ColumnCase {
    std::vector<std::string> lines;
    int last_word_count;
    int columns;
    std::size_t rows;
};

void PrintTo(const ColumnCase& c, std::ostream* out) { *out << c.lines.size() << " lines"; }

class DistributionColumns : public testing::TestWithParam<ColumnCase> {};

TEST_P(DistributionColumns, TwoOnlyWhenTheLastLineCountedHeldTwoWords) {
    const ColumnCase& c = GetParam();
    const outplot::DistributionTable table = outplot::read_distribution_table(c.lines, 1, c.last_word_count);
    EXPECT_EQ(table.columns, c.columns);
    EXPECT_EQ(table.r.size(), c.rows);
}

// columns is 2 when the last line looked at holds two words. "x y" ends the table after one row,
// and a file ending on "1 2" also gives 2, while a four-word or empty last line gives 3. With no
// rows at all, the passed word count decides: 2 gives 2 and 5 gives 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistributionColumns,
    testing::Values(ColumnCase{{"R P(R) ERROR", "0 1", "1 2"}, 5, 2, 2},              // file ends on 2 words
                    ColumnCase{{"R P(R) ERROR", "0 1", "1 2", "a b c d"}, 5, 3, 2},   // ended by 4 words
                    ColumnCase{{"R P(R) ERROR", "0 1", "1 2", ""}, 5, 3, 2},          // a last empty line
                    ColumnCase{{"R P(R) ERROR", "0 1 2", "x y"}, 5, 2, 1},            // a text row ends it
                    ColumnCase{{"R P(R) ERROR"}, 2, 2, 0},                            // nothing after the header
                    ColumnCase{{"R P(R) ERROR"}, 5, 3, 0}));

TEST(RunDistribution, TwoWordRowsHaveNoError) {
    const std::vector<std::string> lines{"R P(R) ERROR", "0 1", "1 2"};
    const outplot::DistributionTable table = outplot::read_distribution_table(lines, 1, 5);
    EXPECT_THAT(table.error, Pointwise(DoubleEq(), std::vector<double>{0, 0}));
}

TEST(RunDistribution, RadiiAreZeroWhenTheFifthWordIsMissingOrNotANumber) {
    // "x" is the reciprocal line's fifth word and is not a number, and "a b" has no fifth word, so
    // each radius falls back to 0.
    const std::vector<std::string> lines{"R P(R) ERROR", "0 1 2", "Reciprocal space: Rg = x", "a b"};
    const outplot::DistributionTable table = outplot::read_distribution_table(lines, 1, 5);
    EXPECT_EQ(table.rg_reciprocal, 0.0);
    EXPECT_EQ(table.rg_real, 0.0);
}

TEST(RunDistribution, FifthWordIsTakenAtBlanksOnly) {
    // Split at blanks only, "Rg,=,1" is one word, so the fifth word is "6".
    const std::vector<std::string> lines{"R P(R) ERROR", "0 1 2", "a b c d e f g", "p q Rg,=,1 5 6 7 8"};
    const outplot::DistributionTable table = outplot::read_distribution_table(lines, 1, 5);
    // The reciprocal line's fifth word is "e", which is not a number, so that radius is 0.
    EXPECT_EQ(table.rg_reciprocal, 0.0);
    EXPECT_EQ(table.rg_real, 6.0);
}

}  // namespace
