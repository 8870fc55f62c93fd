// Whole-program runs of tolmar: usage and version texts, fatal errors, per-file messages and exit
// statuses, and the edge cases of matching options.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "sphere_curve.hpp"
#include "two_spheres.hpp"

namespace {

using namespace tolmar_test;

// Printed for no argument and for help, and compared whole; its first line holds the name the
// program was started with, which is tolmar here.
const std::string usage =
    "USAGE: tolmar [OPTIONS] <DATAFILE(S)>\n"
    "\n"
    "Estimation of radius of gyration from SAS data by Guinier approximation.\n"
    "\n"
    "Output: estimated Rg, standard deviation of Rg, estimated I(0), standard\n"
    "deviation of I(0), first point of chosen Guinier interval, last point of chosen\n"
    "Guinier interval, estimated data quality, aggregation check.\n"
    "\n"
    "Known options:\n"
    "  -h, --help                print this help, then exit\n"
    "  -v, --version             print version information, then exit\n"
    "  -o, --output <FILE>       relative or absolute file path to save result\n"
    "  -f, --format <FORMAT>     output format, one of: csv, ssv, table\n"
    "      --mininterval <VALUE> minimum interval length in points (default: 10)\n"
    "      --smaxrg <VALUE>      maximum Smax*Rg value (default: 1.3)\n"
    "      --sminrg <VALUE>      maximum Smin*Rg value (default: 1.0)\n"
    "\n"
    "Report bugs to <the issue tracker of this project (see README.md)>.\n";

// Printed for -v or --version, in any letter case, when it comes before any help option.
const std::string version =
    "tolmar 2.3 (r2835)\n"
    "This is free software; see the source for copying conditions.\n";

// The csv header line, printed even when no data file is given.
const std::string csv_header = "File,Rg,Rg StDev,I(0),I(0) StDev,First point,Last point,Quality,Aggregated\n";
const std::string good_table_row = s20_row("good.dat");

// The folder of every case: a good sphere curve, a file without points, one with too few usable
// points and a flat curve, on which no interval falls.
class TolmarProgram : public ::testing::Test {
protected:
    // Each test gets these files anew, in a temporary folder of its own.
    void SetUp() override {
        write_curve(folder.file("good.dat"), sphere_curve(20.0, 1000.0));
        write_file(folder.file("words.dat"), "a title\nand no numbers at all\n");
        write_file(folder.file("few.dat"), "title\n0.01 10 0.1\n0.02 9 0.1\n0.03 -8 0.1\n");
        std::string flat = "flat\n";
        for (int k = 1; k <= 40; ++k) flat += std::to_string(0.002 * k) + " 100 1\n";
        write_file(folder.file("flat.dat"), flat);
        std::string copies = "one point, 77 times\n";
        // Seventy-seven equal points, from which the CopiesOfOnePoint case expects no Rg.
        for (int k = 1; k <= 77; ++k) copies += " 8.53367e-02  1.38820e+00  2.56333e-02\n";
        write_file(folder.file("copies.dat"), copies);
        // A curve document whose third line breaks the document format.
        write_file(folder.file("broken.sbx"), "# sorbex curve document\n# curve 3 \"m\"\n0.01 5\n0.02 4 0 0\n");
        // The good curve with its points in the order of descending s.
        std::vector<tolmar::GuinierPoint> descending = sphere_curve(20.0, 1000.0);
        // Reversed, so s descends while the points stay those of good.dat.
        std::reverse(descending.begin(), descending.end());
        write_curve(folder.file("descending.dat"), descending);
        // With a minimum interval of 2 the only candidate holds two points and has no error.
        write_file(folder.file("three.dat"), "three points\n0.0576483 80.2205\n0.122335 71.2403\n0.128591 26.4043\n");
    }
    // Runs tolmar in the fixture's folder, so the file names in each case are relative to it.
    ProgramRun run(const std::vector<std::string>& arguments) { return run_tolmar(folder.path(), arguments); }
    TempFolder folder;
};

// A command line and everything the program must answer.
struct Case {
    std::string name;
    std::vector<std::string> arguments;
    // The expected exit status; out and err hold the whole expected standard output and standard
    // error.
    int status;
    std::string out;
    std::string err;
};

// Lets GoogleTest show each case by its name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Every case runs in the fixture's folder, among its files.
class TolmarProgramCases : public TolmarProgram, public ::testing::WithParamInterface<Case> {};

TEST_P(TolmarProgramCases, AnswerExactly) {
    const Case& c = GetParam();
    const ProgramRun result = run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
}

// Help and version end the run with status 0 whatever else is on the line, even a bad option value
// or a missing file. Of the two, the one that comes first wins, and long names match in any letter
// case.
INSTANTIATE_TEST_SUITE_P(
    Usage, TolmarProgramCases,
    ::testing::Values(Case{"NoArguments", {}, 0, usage, ""},
                      Case{"ShortHelp", {"-h"}, 0, usage, ""},
                      Case{"LongHelpInCapitals", {"--HELP"}, 0, usage, ""},
                      // Nothing is processed: the missing file is never looked at.
                      Case{"HelpAfterADataFile", {"missing.dat", "-h"}, 0, usage, ""},
                      Case{"HelpBeforeABadOption", {"--help", "--mininterval", "0"}, 0, usage, ""},
                      Case{"ShortVersion", {"-v"}, 0, version, ""},
                      Case{"LongVersionInMixedCase", {"--Version"}, 0, version, ""},
                      Case{"VersionAfterAnOption", {"-f", "csv", "-v", "-h"}, 0, version, ""}),
    [](const auto& info) { return info.param.name; });

// Each case ends with status 1 and nothing on standard output. The xml cases show that the xml
// error comes only once a result is reached, after the messages of earlier files, and not at all
// when no file gives a result.
INSTANTIATE_TEST_SUITE_P(
    FatalErrors, TolmarProgramCases,
    ::testing::Values(
        Case{"MinimumIntervalOfOne", {"--mininterval", "1", "good.dat"}, 1, "",
             "Error: invalid minimum Guinier interval length.\n"},
        Case{"MinimumIntervalNotANumber", {"--mininterval", "ten", "good.dat"}, 1, "",
             "Error: invalid minimum Guinier interval length.\n"},
        Case{"MinimumIntervalOverflowing", {"--mininterval", "-99999999999999999999", "good.dat"}, 1, "",
             "Error: invalid minimum Guinier interval length.\n"},
        Case{"SminrgOfZero", {"--sminrg", "0", "good.dat"}, 1, "", "Error: sminrg must be a positive number.\n"},
        Case{"SminrgNotANumber", {"--sminrg", "nan", "good.dat"}, 1, "", "Error: sminrg must be a positive number.\n"},
        Case{"NegativeSmaxrg", {"--smaxrg", "-1.3", "good.dat"}, 1, "", "Error: smaxrg must be a positive number.\n"},
        // The checks run in order: the minimum interval first, then smaxrg, then sminrg.
        Case{"AllThreeWrong", {"--sminrg", "0", "--smaxrg", "0", "--mininterval", "0"}, 1, "",
             "Error: invalid minimum Guinier interval length.\n"},
        Case{"BothLimitsWrong", {"--sminrg", "0", "--smaxrg", "0"}, 1, "", "Error: smaxrg must be a positive number.\n"},
        Case{"UnknownFormat", {"-f", "json", "good.dat"}, 1, "", "Error: unknown output format.\n"},
        Case{"OutputFolderMissing", {"-o", "nowhere/res.csv", "good.dat"}, 1, "",
             "Error: nowhere/res.csv: the folder \"nowhere\" does not exist\n"},
        Case{"XmlFormat", {"-f", "xml", "good.dat"}, 1, "", "Error: XML format not supported yet.\n"},
        // Earlier files' messages come first; the run stops at the first result.
        Case{"XmlAfterAFailingFile", {"--format", "XML", "flat.dat", "good.dat", "words.dat"}, 1, "",
             "No Rg found for 'flat.dat'.\nError: XML format not supported yet.\n"},
        Case{"XmlWithoutAnyResult", {"-f", "xml", "flat.dat"}, 1, "", "No Rg found for 'flat.dat'.\n"}),
    [](const auto& info) { return info.param.name; });

// A failing data file gets its own message and makes the status 1, yet later files are still read.
// With a table as the format its header comes first, even when every file fails, while a single
// file prints in verbose form with no header.
INSTANTIATE_TEST_SUITE_P(
    DataFiles, TolmarProgramCases,
    ::testing::Values(
        Case{"Missing", {"missing.dat"}, 1, "", "Could not open file 'missing.dat'.\n"},
        Case{"NoPoints", {"words.dat"}, 1, "", "Could not read any valid data from 'words.dat'.\n"},
        Case{"TooFewPoints", {"few.dat"}, 1, "", "Not enough valid data in 'few.dat'.\n"},
        Case{"NoInterval", {"flat.dat"}, 1, "", "No Rg found for 'flat.dat'.\n"},
        // The cause is named: the file was opened, and the points are enough.
        Case{"BrokenDocumentLine", {"broken.sbx"}, 1, "",
             "A line of the curve document 'broken.sbx' breaks its format.\n"},
        Case{"DescendingS", {"descending.dat", "good.dat"}, 1, table_header + good_table_row,
             "The s values in 'descending.dat' descend; they must ascend.\n"},
        // A result with a part that is not a number is no result.
        Case{"CopiesOfOnePoint", {"copies.dat"}, 1, "", "No Rg found for 'copies.dat'.\n"},
        Case{"IntervalWithoutAFiniteError", {"--mininterval", "2", "three.dat"}, 1, "",
             "No Rg found for 'three.dat'.\n"},
        Case{"OneOfTwoFails", {"missing.dat", "good.dat"}, 1, table_header + good_table_row,
             "Could not open file 'missing.dat'.\n"},
        Case{"AllFailInOrder", {"flat.dat", "few.dat", "words.dat", "missing.dat"}, 1, table_header,
             "No Rg found for 'flat.dat'.\nNot enough valid data in 'few.dat'.\n"
             "Could not read any valid data from 'words.dat'.\nCould not open file 'missing.dat'.\n"},
        Case{"SameFileTwice", {"good.dat", "good.dat"}, 0, table_header + good_table_row + good_table_row, ""},
        Case{"NoDataFileTable", {"-f", "table"}, 0, table_header, ""},
        Case{"NoDataFileCsv", {"-f", "csv"}, 0, csv_header, ""},
        Case{"NoDataFileSsv", {"-f", "ssv"}, 0, "", ""},
        Case{"OptionsOnlyGiveATableHeader", {"--mininterval", "12"}, 0, table_header, ""},
        // Capital short options are data files.
        Case{"CapitalH", {"-H"}, 1, "", "Could not open file '-H'.\n"},
        Case{"CapitalV", {"-V", "good.dat"}, 1, table_header + good_table_row, "Could not open file '-V'.\n"},
        // A value-taking option as the last argument is a data file.
        Case{"OutputAsLastArgument", {"-o"}, 1, "", "Could not open file '-o'.\n"},
        Case{"MinIntervalAsLastArgument", {"good.dat", "--mininterval"}, 1, table_header + good_table_row,
             "Could not open file '--mininterval'.\n"},
        // A value is taken whatever it looks like.
        Case{"FormatValueLooksLikeHelp", {"-f", "-h", "good.dat"}, 1, "", "Error: unknown output format.\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TolmarProgram, TheUsageTextShowsTheNameTheProgramWasStartedWith) {
    // Started under a path, the program shows that path in the usage text instead of tolmar.
    const ProgramRun named = run_tolmar_with_argv(folder.path(), {"/opt/sas/bin/tolmar-2.3"});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out.substr(0, named.out.find('\n')), "USAGE: /opt/sas/bin/tolmar-2.3 [OPTIONS] <DATAFILE(S)>");
}

TEST_F(TolmarProgram, AnOutputOptionFollowedByDashHNamesTheOutputFile) {
    // Here -h is the value of -o, so it names the result file; with no data file, only the table
    // header is written to that file.
    const ProgramRun result = run({"-o", "-h"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read_file(folder.file("-h")), table_header);
}

// The entries of a folder whose names begin with a dot, the folder's own two aside: an unfinished
// result file left behind would be one.
std::vector<std::string> hidden_entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The folder's own . and .. are never listed by directory_iterator, so every name found
        // here is a real entry.
        if (name.starts_with('.')) names.push_back(name);
    }
    return names;
}

TEST_F(TolmarProgram, AnUnknownFormatLeavesTheOutputFileAsItWas) {
    write_file(folder.file("old.csv"), "old contents\n");
    // yaml is an unknown format, and the run ends with the old file unchanged.
    const ProgramRun kept = run({"-o", "old.csv", "-f", "yaml", "good.dat"});
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err, "Error: unknown output format.\n");
    EXPECT_EQ(read_file(folder.file("old.csv")), "old contents\n");

    // With a new output name, no file may appear, not even a hidden unfinished one.
    const ProgramRun none = run({"-o", "new.csv", "-f", "yaml", "good.dat"});
    EXPECT_EQ(none.status, 1);
    EXPECT_FALSE(file_exists(folder.file("new.csv")));
    EXPECT_EQ(hidden_entries(folder.path()), std::vector<std::string>{});
}

TEST_F(TolmarProgram, XmlByExtensionLeavesTheOutputFileAsItWasAndWritesNoResult) {
    write_file(folder.file("res.xml"), "<old/>\n");
    // The .xml extension picks xml by itself, and that format is refused while the old file stays
    // unchanged.
    const ProgramRun result = run({"-o", "res.xml", "good.dat"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: XML format not supported yet.\n");
    EXPECT_EQ(read_file(folder.file("res.xml")), "<old/>\n");
    EXPECT_EQ(hidden_entries(folder.path()), std::vector<std::string>{});
}

TEST_F(TolmarProgram, AFailedCheckLeavesTheOutputFileAlone) {
    write_file(folder.file("res.csv"), "keep\n");
    // A negative sminrg fails the checks, and the run ends with the file unchanged.
    const ProgramRun result = run({"-o", "res.csv", "--sminrg", "-1", "good.dat"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(folder.file("res.csv")), "keep\n");
}

TEST_F(TolmarProgram, AnOutputFileThatIsADataFileIsRefusedBeforeItIsEmptied) {
    const std::string before = read_file(folder.file("good.dat"));
    const ProgramRun result = run({"-o", "good.dat", "flat.dat", "good.dat"});
    EXPECT_EQ(result.status, 1);
    // Nothing is printed: the refusal comes before flat.dat, the first data file, is reported on.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "Error: good.dat: the output file is one of the data files; it would be emptied before it is read.\n");
    EXPECT_EQ(read_file(folder.file("good.dat")), before);
}

TEST_F(TolmarProgram, TheSameFileUnderAnotherNameIsRefusedToo) {
    const std::string before = read_file(folder.file("good.dat"));
    // A hard link and a path through ./ both reach good.dat's file, and both are refused, so the
    // check does not go by the name alone.
    std::filesystem::create_hard_link(folder.file("good.dat"), folder.file("link.dat"));
    const ProgramRun by_link = run({"-o", "link.dat", "good.dat"});
    EXPECT_EQ(by_link.status, 1);
    const ProgramRun by_path = run({"-o", "./good.dat", "good.dat"});
    EXPECT_EQ(by_path.status, 1);
    EXPECT_EQ(by_path.err,
              "Error: ./good.dat: the output file is one of the data files; it would be emptied before it is read.\n");
    EXPECT_EQ(read_file(folder.file("good.dat")), before);
}

TEST_F(TolmarProgram, AnOutputFileThatIsStandardInputIsRefused) {
    const std::string before = read_file(folder.file("good.dat"));
    // The data file - is standard input, fed here from good.dat, so writing to good.dat would
    // empty the input.
    const ProgramRun result = run_tolmar(folder.path(), {"-o", "good.dat", "-"}, folder.file("good.dat"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(folder.file("good.dat")), before);
}

TEST_F(TolmarProgram, AnOutputFileNamedLikeAMissingDataFileIsWritten) {
    // Only an existing file can be lost: this one appears only when the run is complete, after the
    // data files have been read.
    const ProgramRun result = run({"-o", "res.csv", "res.csv", "good.dat"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Could not open file 'res.csv'.\n");
    // The .csv extension gives csv, and the row is good.dat's result, with points 4 to 36.
    EXPECT_EQ(read_file(folder.file("res.csv")), csv_header + "good.dat,15.5181,0.298085,995.555,1.962,4,36,0.945887,0\n");
}

// Results that cannot be written (a full device) end with a message and status 1, whether they
// go to a result file or to standard output.
struct WriteFailure {
    std::string name;
    std::vector<std::string> arguments;
    std::string standard_output;  // where standard output goes
    int status;
    std::string err;
};

void PrintTo(const WriteFailure& c, std::ostream* out) { *out << c.name; }

class TolmarWriteFailures : public TolmarProgram, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(TolmarWriteFailures, AreReported) {
    // Every write to /dev/full fails with no space left on device, so it stands for a full disk.
    if (!file_exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const WriteFailure& c = GetParam();
    std::vector<std::string> argv{"tolmar"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // Standard output goes either to /dev/full itself or to a file of the given name in the
    // fixture folder.
    const std::string output = c.standard_output == "/dev/full" ? c.standard_output : folder.file(c.standard_output);
    // The program is started under the name tolmar, with its standard output sent to output.
    const ProgramRun result = test_support::run_program_with_output(TOLMAR_PROGRAM, folder.path(), argv, output);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
}

// A failed result file is named by its path and a failed standard output by those words, each
// followed by the system's error text.
const std::string full_result_file = "Error: /dev/full: cannot write the results: No space left on device\n";
const std::string full_standard_output =
    "Error: standard output: cannot write the results: No space left on device\n";

// A result file on the device fails even when it gets only a header. A run with nothing to write
// keeps status 0, and a failed data file's message still comes before the message about the lost
// results.
INSTANTIATE_TEST_SUITE_P(
    FullDevice, TolmarWriteFailures,
    ::testing::Values(
        WriteFailure{"ResultFileTable", {"-o", "/dev/full", "good.dat"}, "out.txt", 1, full_result_file},
        WriteFailure{"ResultFileSsv", {"-o", "/dev/full", "-f", "ssv", "good.dat"}, "out.txt", 1, full_result_file},
        WriteFailure{"ResultFileHeaderOnly", {"-o", "/dev/full", "-f", "csv"}, "out.txt", 1, full_result_file},
        WriteFailure{"Verbose", {"good.dat"}, "/dev/full", 1, full_standard_output},
        WriteFailure{"Table", {"good.dat", "good.dat"}, "/dev/full", 1, full_standard_output},
        WriteFailure{"Ssv", {"-f", "ssv", "good.dat", "good.dat"}, "/dev/full", 1, full_standard_output},
        WriteFailure{"CsvHeader", {"-f", "csv"}, "/dev/full", 1, full_standard_output},
        // The failed data file is still named; the lost result then ends the run.
        WriteFailure{"AfterAFailedFile", {"-f", "ssv", "flat.dat", "good.dat"}, "/dev/full", 1,
                     "No Rg found for 'flat.dat'.\n" + full_standard_output},
        // Nothing to write, nothing lost.
        WriteFailure{"SsvWithoutDataFiles", {"-f", "ssv"}, "/dev/full", 0, ""},
        WriteFailure{"NoResult", {"flat.dat"}, "/dev/full", 1, "No Rg found for 'flat.dat'.\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
