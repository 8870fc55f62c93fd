/*
 * Checks, case by case, that a failing command line or data file ends the program with its status
 * and exact standard-error message, nothing on standard output and no data.out. The cases build
 * their data from rows, falling_curve and rising_curve. In the table, status 1 covers most
 * refusals, including a missing file. Status 7 covers a folder, standard input or a file without
 * data lines, 2 means no Rg was found, and 3 means the engine's scan ended. A last test pins the
 * help and version texts and their status 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_support.hpp"

namespace {

using namespace runvard_test;

// A command line, what the folder holds, and what the program must answer.
struct ErrorCase {
    std::string name;
    std::string arguments;
    std::string data;  // written to data.dat when not empty
    int status;
    std::string err;   // standard error, exactly
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

// Writes a title line, then one row per point as s, intensity and a fixed error of 1.0;
// std::to_string prints six decimals, so 0.01 becomes 0.010000.
std::string rows(const std::vector<std::pair<double, double>>& points) {
    std::string text = "title\n";
    for (const auto& [s, intensity] : points) text += std::to_string(s) + " " + std::to_string(intensity) + " 1.0\n";
    return text;
}

// Eight points of a falling curve starting at s = 0.01.
std::string falling_curve() {
    std::vector<std::pair<double, double>> points;
    for (int i = 1; i <= 8; ++i) points.emplace_back(0.01 * i, 100.0 / i);
    return rows(points);
}

// Forty points whose intensity grows with s, from 10 to 400; on this curve the program finds no Rg
// and ends with status 2.
std::string rising_curve() {
    std::vector<std::pair<double, double>> points;
    for (int i = 1; i <= 40; ++i) points.emplace_back(0.01 * i, 10.0 * i);
    return rows(points);
}

class ProgramErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ProgramErrors, EndWithTheirStatusAndMessage) {
    const ErrorCase& c = GetParam();
    TempFolder folder;
    // A case with empty data leaves no data.dat, which the cases that read a missing name, a
    // folder or standard input rely on.
    if (!c.data.empty()) write_file(folder.file("data.dat"), c.data);
    const ProgramRun run = run_runvard(folder.path(), c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    // Even a refused run must not leave the default output for data.dat.
    EXPECT_FALSE(file_exists(folder.file("data.out")));
}

// The engine cases count points left out at the end, either with s*Rg above 8 or in a negative
// tail. In EnginePointsEndBeyondTheRange, Rg 20 puts s above 0.4 out of range, so 0.5 and 0.6 go
// and four points stay, fewer than 5. In EnginePointsEndForBothCauses, -s 1 drops s = 0.1, 0.5 and
// 0.6 lie beyond 8/20, and the -30 at 0.4 forms the tail, leaving 0.2, 0.3 and 0.35. In
// EnginePointsEndInANegativeTail, Rg 5 keeps every s*Rg at 2 or below, so only the -30 goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramErrors,
    ::testing::Values(
        ErrorCase{"NoFile", "", "", 1, " error: required argument missing FILE\n"},
        ErrorCase{"UnknownOption", "-x data.dat", falling_curve(), 1, " getopt error: unknown option: -x\n"},
        ErrorCase{"BadRg", "-r abc data.dat", falling_curve(), 1,
                  " error: numeric value expected for option 'rg', got 'abc'\n"},
        ErrorCase{"RgWithoutValue", "data.dat -r", falling_curve(), 1,
                  " getopt error: option requires an argument: -r\n"},
        ErrorCase{"TooManyArguments", "data.dat other.dat", falling_curve(), 1,
                  " getopt error: too many arguments\n"},
        ErrorCase{"MissingFile", "missing.dat", "", 1, " error: unable to read input file: missing.dat\n"},
        // Every trial reads the data file again: neither a folder nor standard input can be it.
        ErrorCase{"DataFileIsAFolder", ".", "", 7, " error: unable to read input file: . is a folder\n"},
        ErrorCase{"DataFileIsStandardInput", "-", falling_curve(), 7,
                  " error: unable to read input file: -: standard input cannot be read again for every trial\n"},
        ErrorCase{"FileWithoutData", "data.dat", "just words\nand more words\n", 7,
                  // The message's own leading blank follows the list-directed one.
                  "  LOADATF --E- No data lines recognized.\n"},
        ErrorCase{"NegativeSkip", "-s -2 data.dat", falling_curve(), 1,
                  " error: expected value greater or equal 0 for option 'skip', got '-2'\n"},
        ErrorCase{"OnlyNegativeIntensities", "data.dat", rows({{0.1, -1}, {0.2, -2}, {0.3, -3}, {0.4, -4}}), 1,
                  " No intensity values (positive) found\n"},
        ErrorCase{"SkipLeavesTooFewPoints", "-s 7 data.dat", falling_curve(), 1,
                  " error: skipping 7 points leaves fewer than 2 of the 8 usable data points\n"},
        ErrorCase{"FirstPointAtZeroS", "-r 10 data.dat", rows({{0.0, 5}, {0.1, 4}, {0.2, 3}, {0.3, 2}}), 1,
                  " error: the first data point used has s <= 0; leave it out with --skip\n"},
        ErrorCase{"NoRgFound", "data.dat", rising_curve(), 2, " Could not find Rg\n"},
        // Three points are too few for any job of the engine: the scan ends at once.
        ErrorCase{"TooFewPointsForTheEngine", "-r 5 data.dat", rows({{0.1, 10}, {0.2, 8}, {0.3, 6}}), 3,
                  " error: the engine keeps fewer than 5 of the points it reads from data.dat after leaving out 0 at "
                  "the start and 0 at the end\n Cannot define Dmax\n"},
        // The points the engine is not given at the end are counted with their cause: beyond the
        // range that a given Rg allows (s*Rg up to 8), or in a tail whose intensities add up to
        // less than 0.
        ErrorCase{"EnginePointsEndBeyondTheRange", "-r 20 data.dat",
                  rows({{0.1, 10}, {0.2, 8}, {0.3, 6}, {0.4, 5}, {0.5, 4}, {0.6, 3}}), 3,
                  " error: the engine keeps fewer than 5 of the points it reads from data.dat after leaving out 0 at "
                  "the start and 2 at the end, those with s*Rg above 8\n Cannot define Dmax\n"},
        ErrorCase{"EnginePointsEndInANegativeTail", "-r 5 data.dat", rows({{0.1, 10}, {0.2, 8}, {0.3, 6}, {0.4, -30}}),
                  3,
                  " error: the engine keeps fewer than 5 of the points it reads from data.dat after leaving out 0 at "
                  "the start and 1 at the end, in a tail of intensities that add up to less than 0\n"
                  " Cannot define Dmax\n"},
        ErrorCase{"EnginePointsEndForBothCauses", "-s 1 -r 20 data.dat",
                  rows({{0.1, 10}, {0.2, 8}, {0.3, 6}, {0.35, 5}, {0.4, -30}, {0.5, 1}, {0.6, 1}}), 3,
                  " error: the engine keeps fewer than 5 of the points it reads from data.dat after leaving out 1 at "
                  "the start and 3 at the end: 2 with s*Rg above 8, 1 in a tail of intensities that add up to less "
                  "than 0\n Cannot define Dmax\n"},
        ErrorCase{"GivenRgLeavesTooFewPoints", "-r 1000 data.dat", falling_curve(), 1,
                  " error: fewer than 2 data points after the skipped ones lie within the Guinier-scaled range\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Help and version go to standard output with status 0; the help text is compared whole, so any
// change to the option list must update it here.
TEST(ProgramTexts, HelpAndVersionEndWithStatusZero) {
    TempFolder folder;
    const ProgramRun help = run_runvard(folder.path(), "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out,
              "Usage: runvard [OPTIONS] <FILE>\n"
              "\n"
              "Generates VARD file from a data file\n"
              "\n"
              "Known Options:\n"
              "  -o, --output=<FILE>   Output filename, existing data will be overwritten\n"
              "  -r  --rg=<Rg>         Radius of gyration\n"
              "  -s, --skip=<#Points>  how many first data points to skip\n"
              "  -v, --version         print version information and exit\n"
              "  -h, --help            print this help text and exit\n"
              "\n"
              "Report bugs to <the issue tracker of this project (see README.md)>.\n");
    // The short -v option alone prints the version line and ends the run.
    const ProgramRun version = run_runvard(folder.path(), "-v");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "runvard (r5575)\n");
}

}  // namespace
