/*
 * Tests read_intensity_section, which reads the lines after the run header at the given line,
 * counted from one, and collects one run's curves until a distribution table header. It returns
 * that header's kind, its line number as table_start, and a word count. Words split at blanks and
 * commas. A two-word point adds to s and i_reg only, and a five-word point adds to all six curves.
 * Text lines and lines of other word counts are not points.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outplot/run_intensity.hpp"

namespace {

using testing::DoubleEq;
using testing::Pointwise;

using outplot::DistributionKind;

TEST(RunIntensity, CollectsTwoAndFiveWordPointsUpToTheDistributionHeader) {
    const std::vector<std::string> lines{
        "      S          J EXP       ERROR       J REG       I REG",  // line 1: the header
        "",
        "  0.0000E+00                                      0.9798E+03",
        "  0.8000E-02  0.9664E+03  0.1451E+02  0.9490E+03  0.9480E+03",
        "  0.9719E-02, 0.9706E+03, 0.1186E+02, 0.9346E+03, 0.9340E+03",  // commas separate too
        "           Distance distribution  function of particle  ",     // 5 words of text
        "  1 2 3",                                                       // 3 words: passed over
        "       R          P(R)      ERROR",
        "  0.1 0.2 0.3"};
    // The two-word row at s = 0 goes into s and i_reg only, so those hold three points while the
    // experimental curves hold two.
    const outplot::IntensitySection section = outplot::read_intensity_section(lines, 1);
    EXPECT_THAT(section.curves.s, Pointwise(DoubleEq(), std::vector<double>{0.0, 0.008, 0.009719}));
    EXPECT_THAT(section.curves.i_reg, Pointwise(DoubleEq(), std::vector<double>{979.8, 948.0, 934.0}));
    EXPECT_THAT(section.curves.s_exp, Pointwise(DoubleEq(), std::vector<double>{0.008, 0.009719}));
    EXPECT_THAT(section.curves.j_exp, Pointwise(DoubleEq(), std::vector<double>{966.4, 970.6}));
    EXPECT_THAT(section.curves.error, Pointwise(DoubleEq(), std::vector<double>{14.51, 11.86}));
    EXPECT_THAT(section.curves.j_reg, Pointwise(DoubleEq(), std::vector<double>{949.0, 934.6}));
    EXPECT_EQ(section.distribution, DistributionKind::distance);
    // "R P(R) ERROR" is the eighth line, so table_start is 8; last_word_count is 3, taken from "1
    // 2 3" just before it.
    EXPECT_EQ(section.table_start, 8u);
    EXPECT_EQ(section.last_word_count, 3);
}

TEST(RunIntensity, VolumeHeaderAndSectionTitlesOfTheNewLayout) {
    const std::vector<std::string> lines{
        "S J EXP ERROR J REG I REG",
        "           ####      Experimental Data and Fit                     ####",
        "           ####      Real Space Data                               ####",  // 5 words
        "   1.0 2.0 3.0 4.0 5.0",
        "R VOLUME(R) ERROR"};
    // A VOLUME(R) header gives volume, as P(R) gave distance. The five-word "Real Space Data"
    // title is not a point, so s holds only 1.0.
    const outplot::IntensitySection section = outplot::read_intensity_section(lines, 1);
    EXPECT_THAT(section.curves.s, Pointwise(DoubleEq(), std::vector<double>{1.0}));
    EXPECT_EQ(section.distribution, DistributionKind::volume);
    EXPECT_EQ(section.table_start, 5u);
}

TEST(RunIntensity, RunsOnOverLaterRunsToTheEndOfTheFileWithoutADistributionHeader) {
    const std::vector<std::string> lines{"S J EXP ERROR J REG I REG", "1 2", "R SIZE(R) ERROR",
                                         "S J EXP ERROR J REG I REG", "3 4", "5 6 7 8 9"};
    // A SIZE(R) header does not stop the reading, and the second run header is passed over, so
    // both runs' points gather into one section. With no table header found, distribution is none
    // and table_start is the line count, 6.
    const outplot::IntensitySection section = outplot::read_intensity_section(lines, 1);
    EXPECT_THAT(section.curves.s, Pointwise(DoubleEq(), std::vector<double>{1, 3, 5}));
    EXPECT_THAT(section.curves.s_exp, Pointwise(DoubleEq(), std::vector<double>{5}));
    EXPECT_EQ(section.distribution, DistributionKind::none);
    EXPECT_EQ(section.table_start, lines.size());
}

TEST(RunIntensity, ConversionOfLaterWordsIsNotChecked) {
    const std::vector<std::string> lines{"S J EXP ERROR J REG I REG", "1 x", "2 3 y 4 5"};
    // Only the first word decides that a line is a point, so "x" and "y" are read as 0 in i_reg
    // and error.
    const outplot::IntensitySection section = outplot::read_intensity_section(lines, 1);
    EXPECT_THAT(section.curves.s, Pointwise(DoubleEq(), std::vector<double>{1, 2}));
    EXPECT_THAT(section.curves.i_reg, Pointwise(DoubleEq(), std::vector<double>{0, 5}));
    EXPECT_THAT(section.curves.error, Pointwise(DoubleEq(), std::vector<double>{0}));
}

TEST(RunIntensity, HeaderOnTheLastLineGivesNothing) {
    const std::vector<std::string> lines{"x", "S J EXP ERROR J REG I REG"};
    // The header has no lines after it, so the curves stay empty and the word count is 0.
    const outplot::IntensitySection section = outplot::read_intensity_section(lines, 2);
    EXPECT_TRUE(section.curves.s.empty());
    EXPECT_EQ(section.distribution, DistributionKind::none);
    EXPECT_EQ(section.last_word_count, 0);
}

TEST(RunIntensity, ManyPointsAreAllKept) {
    std::vector<std::string> lines{"S J EXP ERROR J REG I REG"};
    // All 12000 rows, numbered 0 to 11999, reach s_exp in order.
    for (int i = 0; i < 12000; ++i) lines.push_back(std::to_string(i) + " 1 2 3 4");
    const outplot::IntensitySection section = outplot::read_intensity_section(lines, 1);
    ASSERT_EQ(section.curves.s_exp.size(), 12000u);
    EXPECT_EQ(section.curves.s_exp.back(), 11999.0);
}

}  // namespace
