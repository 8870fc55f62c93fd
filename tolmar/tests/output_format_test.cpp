/*
 * Tests the text side of results. choose_output_format picks a format from the output file name,
 * the number of data files and a format name; header_line gives the header printed before any
 * rows; and result_text turns one GuinierResult into a verbose block or into a table, ssv or csv
 * row. The sample result built here feeds most cases, so its numbers can be traced into each
 * expected string.
 */
#include "tolmar/output_format.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

using tolmar::OutputFormat;

struct ChoiceCase {
    std::string output_name;
    std::size_t data_files;
    std::string format_name;
    std::optional<OutputFormat> expected;
};

TEST(TolmarChooseOutputFormat, ByDataFilesOutputNameAndFormatName) {
    // A given format name wins in any letter case, but it must be exactly table, csv, ssv or xml.
    // Without it, the output name's extension decides, in any letter case and only after the last
    // slash and the last dot, and anything else gives table. With no output name, one data file
    // gives verbose, and zero or several give table.
    const std::vector<ChoiceCase> cases = {
        {"", 1, "", OutputFormat::verbose},        {"", 2, "", OutputFormat::table},
        {"", 0, "", OutputFormat::table},          {"res.CSV", 1, "", OutputFormat::csv},
        {"res.Ssv", 1, "", OutputFormat::ssv},     {"res.xml", 3, "", OutputFormat::xml},
        {"res", 1, "", OutputFormat::table},       {"res.txt", 1, "", OutputFormat::table},
        {"old.dir/res", 2, "", OutputFormat::table}, {"a.csv.bak", 2, "", OutputFormat::table},
        {".csv", 2, "", OutputFormat::csv},        {"res.csv", 2, "ssv", OutputFormat::ssv},
        {"", 1, "TABLE", OutputFormat::table},     {"", 1, "Xml", OutputFormat::xml},
        {"", 1, "csv", OutputFormat::csv},         {"res.csv", 1, "json", std::nullopt},
        {"", 1, "verbose", std::nullopt},          {"", 1, " csv", std::nullopt}};
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(tolmar::choose_output_format(c.output_name, c.data_files, c.format_name), c.expected)
            << "'" << c.output_name << "' " << c.data_files << " '" << c.format_name << "'";
    }
}

TEST(TolmarHeaderLine, TableAndCsvHaveOne) {
    EXPECT_STREQ(tolmar::header_line(OutputFormat::table), "  Rg  stdev       I(0)   Guinier points  Quality  File");
    EXPECT_STREQ(tolmar::header_line(OutputFormat::csv),
                 "File,Rg,Rg StDev,I(0),I(0) StDev,First point,Last point,Quality,Aggregated");
    // Verbose, ssv and xml print no header, and a null pointer stands for none.
    EXPECT_EQ(tolmar::header_line(OutputFormat::verbose), nullptr);
    EXPECT_EQ(tolmar::header_line(OutputFormat::ssv), nullptr);
    EXPECT_EQ(tolmar::header_line(OutputFormat::xml), nullptr);
}

// Points 3 to 37 make 35. The Rg error shown is rg_error plus rg_spread, 0.420563, which is 2.7 %
// of 15.5737 and so shows as 3 %; a quality of 0.962757 shows as 96 %.
tolmar::GuinierResult sample(bool aggregated) {
    tolmar::GuinierResult r;
    r.candidate_count = 40;
    r.first_point = 3;
    r.last_point = 37;
    r.range_first = 1;
    r.range_last = 60;
    r.aggregated = aggregated;
    r.rg_estimate = 15.5737;
    r.rg_error = 0.4;
    r.rg_spread = 0.020563;
    r.i0_estimate = 999.618;
    r.i0_error = 1.66487;
    r.quality = 0.962757;
    return r;
}

TEST(TolmarResultText, Verbose) {
    // Three significant digits turn 15.5737 into 15.6 and 999.618 into 1e+03; two turn 0.420563
    // into 0.42 and 1.66487 into 1.7. An aggregated result adds one last line.
    EXPECT_EQ(tolmar::result_text(OutputFormat::verbose, "x.dat", sample(false)),
              "Rg   =   15.6 +/- 0.42 (3%)\n"
              "I(0) =   1e+03 +/- 1.7\n"
              "Points   3 to 37 (35 total)\n"
              "Quality: 96%\n");
    EXPECT_EQ(tolmar::result_text(OutputFormat::verbose, "x.dat", sample(true)),
              "Rg   =   15.6 +/- 0.42 (3%)\n"
              "I(0) =   1e+03 +/- 1.7\n"
              "Points   3 to 37 (35 total)\n"
              "Quality: 96%\n"
              "Possibly aggregated.\n");
}

TEST(TolmarResultText, TableRow) {
    EXPECT_EQ(tolmar::result_text(OutputFormat::table, "x.dat", sample(false)),
              " 15.57   3%      1e+03    3 -  37 ( 35)    96%    x.dat\n");
    // An aggregated result puts an A after the quality, and a blank in the name does not make the
    // table quote it.
    EXPECT_EQ(tolmar::result_text(OutputFormat::table, "dir/y z.dat", sample(true)),
              " 15.57   3%      1e+03    3 -  37 ( 35)    96% A  dir/y z.dat\n");
}

TEST(TolmarResultText, TableShowsLargeAndUnknownRelativeErrorsAs999) {
    tolmar::GuinierResult r = sample(false);
    r.rg_estimate = 10.0;
    r.rg_spread = 0.0;
    r.rg_error = 9.96;  // 99.6 % rounds to 100
    EXPECT_EQ(tolmar::result_text(OutputFormat::table, "f", r), " 10.00 100%      1e+03    3 -  37 ( 35)    96%    f\n");
    // At a relative error of exactly 100 %, and for a NaN error, the column shows 999 %, while
    // 99.6 % still shows as a rounded 100 %.
    r.rg_error = 10.0;
    EXPECT_EQ(tolmar::result_text(OutputFormat::table, "f", r), " 10.00 999%      1e+03    3 -  37 ( 35)    96%    f\n");
    r.rg_error = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(tolmar::result_text(OutputFormat::table, "f", r), " 10.00 999%      1e+03    3 -  37 ( 35)    96%    f\n");
}

// Both rows give the full values in the same order, with the combined Rg error and with
// aggregation as 1 or 0; ssv puts the file name last and csv puts it first.
TEST(TolmarResultText, SsvAndCsvRows) {
    EXPECT_EQ(tolmar::result_text(OutputFormat::ssv, "x.dat", sample(true)),
              "15.5737 0.420563 999.618 1.66487 3 37 0.962757 1 x.dat\n");
    EXPECT_EQ(tolmar::result_text(OutputFormat::csv, "x.dat", sample(false)),
              "x.dat,15.5737,0.420563,999.618,1.66487,3,37,0.962757,0\n");
}

// A data-file name is written unchanged unless it holds what would break its row: in csv and ssv
// a separator (a comma; a blank or a tab), a double quote or a line end, in the table, whose
// columns are fixed, a line end only. Then it stands between double quotes, with each double quote
// in it doubled, as CSV quotes a field.
struct NameCase {
    OutputFormat format;
    std::string name;
    std::string shown;
};

TEST(TolmarResultText, ANameThatWouldBreakTheRowIsQuoted) {
    const std::vector<NameCase> cases = {
        {OutputFormat::csv, "x.dat", "x.dat"},
        {OutputFormat::csv, "dir/my data; v2.dat", "dir/my data; v2.dat"},
        {OutputFormat::csv, "a,b \"q\".dat", "\"a,b \"\"q\"\".dat\""},
        {OutputFormat::csv, "q\"uote", "\"q\"\"uote\""},
        {OutputFormat::csv, "two\nlines", "\"two\nlines\""},
        {OutputFormat::csv, "return\r", "\"return\r\""},
        {OutputFormat::ssv, "x.dat", "x.dat"},
        {OutputFormat::ssv, "a,b;c.dat", "a,b;c.dat"},
        {OutputFormat::ssv, "my data.dat", "\"my data.dat\""},
        {OutputFormat::ssv, "tab\tname", "\"tab\tname\""},
        {OutputFormat::ssv, "\"q\".dat", "\"\"\"q\"\".dat\""},
        {OutputFormat::ssv, "two\nlines", "\"two\nlines\""},
        {OutputFormat::table, "dir/y z.dat", "dir/y z.dat"},
        {OutputFormat::table, "a,b \"q\".dat", "a,b \"q\".dat"},
        {OutputFormat::table, "two\nlines", "\"two\nlines\""},
        {OutputFormat::table, "\"q\"\r", "\"\"\"q\"\"\r\""},
    };
    // The sample's values in csv order; the ssv case joins the same values with blanks instead.
    const std::string values = "15.5737,0.420563,999.618,1.66487,3,37,0.962757,0";
    for (const NameCase& c : cases) {
        std::string expected;
        if (c.format == OutputFormat::csv) expected = c.shown + "," + values + "\n";
        if (c.format == OutputFormat::ssv)
            expected = "15.5737 0.420563 999.618 1.66487 3 37 0.962757 0 " + c.shown + "\n";
        if (c.format == OutputFormat::table)
            expected = " 15.57   3%      1e+03    3 -  37 ( 35)    96%    " + c.shown + "\n";
        // The format's number is printed with a failure so the failing case can be found.
        EXPECT_EQ(tolmar::result_text(c.format, c.name, sample(false)), expected) << static_cast<int>(c.format);
    }
}

TEST(TolmarResultText, PointsCountByNumbers) {
    tolmar::GuinierResult r = sample(false);
    r.first_point = 5;
    // Points 5 to 1234 count 1230, and a four-digit number fills its whole column, so no blank
    // follows the dash.
    r.last_point = 1234;
    EXPECT_EQ(tolmar::result_text(OutputFormat::table, "f", r), " 15.57   3%      1e+03    5 -1234 (1230)    96%    f\n");
}

}  // namespace
