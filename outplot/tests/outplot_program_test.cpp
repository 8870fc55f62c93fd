// Whole-program tests: build/bin/outplot in a folder of its own, with a fake plotter first on
// PATH that records how it was started and copies the curve files it was given.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_plotter.hpp"
#include "support/output_files.hpp"
#include "test_support/program_run.hpp"

namespace {

using outplot_test::FakePlotter;
using outplot_test::layout_five;
using outplot_test::two_runs;
using test_support::file_exists;
using test_support::read_file;
using test_support::run_program;
using test_support::TempFolder;
using test_support::write_file;
using Words = std::vector<std::string>;

// These fixed words follow the three intensity files in every intensity call. Calls are compared
// word for word, so any change to the plotter options outplot sends must be made here as well.
const Words intensity_options{"/BC=15", "/WX=10", "/WY=5", "/WW=40", "/WH=40", "/EXITCR"};

// The expected intensity call: the Jexp, Jreg and Ireg curve files of the base name, in that
// order, followed by the fixed options.
Words intensity_call(const std::string& base) {
    Words words{"_Jexp_" + base + ".dat", "_Jreg_" + base + ".dat", "_Ireg_" + base + ".dat"};
    words.insert(words.end(), intensity_options.begin(), intensity_options.end());
    return words;
}

// The expected distribution call. It starts with /A and the normalised file, uses /WX=51 where the
// intensity call uses /WX=10, adds /THICK, /ERR and the axis titles, and takes its y title from
// the kind of table.
Words distribution_call(const std::string& normalised_file, const std::string& y_title) {
    return {"/A",     normalised_file, "/BC=15", "/WX=51", "/WY=5",         "/WW=40",
            "/WH=40", "/THICK",        "/ERR",   "/XT=R",  "/YT=" + y_title, "/EXITCR"};
}


// The result of one outplot run: its exit status and console text, and the plotter starts that the
// fake plotter recorded.
struct Outcome {
    test_support::ProgramRun run;
    std::vector<outplot_test::PlotterCall> calls;
};

// Runs outplot in the folder with the words after the program name.
Outcome run_outplot(const TempFolder& folder, const FakePlotter& plotter, const Words& words,
                    std::size_t expected_calls, const std::string& input = "/dev/null") {
    // The program name goes first, as argv[0]. The test's words follow it.
    Words argv{"outplot"};
    argv.insert(argv.end(), words.begin(), words.end());
    Outcome outcome;
    // Standard input defaults to /dev/null, so any prompt meets the end of input at once and the
    // run does not wait for a reply.
    outcome.run = run_program(OUTPLOT_PROGRAM, folder.path(), argv, input);
    outcome.calls = plotter.calls(expected_calls);
    return outcome;
}

// /1 picks the first of the two runs and /K keeps the files, so their contents can still be read
// after the program has ended.
TEST(OutplotProgram, KeepsTheFiveCurveFilesOfTheChosenRunWithK) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    const Outcome outcome = run_outplot(folder, plotter, {"two.out", "/1", "/K"}, 2);
    EXPECT_EQ(outcome.run.status, 0) << outcome.run.err;
    EXPECT_EQ(read_file(folder.file("_Jexp_two.dat")),
              " Jexp from \"two.out\" for run #  1\n"
              "     0.10000E-01    0.90000E+02    0.10000E+01\n");
    EXPECT_EQ(read_file(folder.file("_Jreg_two.dat")),
              " Jreg from \"two.out\" for run #  1\n"
              "     0.10000E-01    0.91000E+02\n");
    EXPECT_EQ(read_file(folder.file("_Ireg_two.dat")),
              " \"two.out\" run No. 1\n"
              "     0.00000E+00    0.10000E+03\n"
              "     0.10000E-01    0.92000E+02\n");
    // _Pr holds the distribution as it was read, and _PrN the same rows with values and errors
    // divided by one factor: 3 becomes 0.75 and 0.1 becomes 0.025.
    EXPECT_EQ(read_file(folder.file("_Pr_two.dat")),
              "\"two.out\" run No. 1 RgRec=11.11 RgReal=12.34 Y-scale depends in I(s)\n"
              "     0.00000E+00    0.00000E+00    0.00000E+00\n"
              "     0.10000E+01    0.30000E+01    0.10000E+00\n"
              "     0.20000E+01    0.00000E+00    0.00000E+00\n");
    EXPECT_EQ(read_file(folder.file("_PrN_two.dat")),
              "\"two.out\" run No. 1 RgRec=11.11 RgReal=12.34 Normalized to unity area\n"
              "     0.00000E+00    0.00000E+00    0.00000E+00\n"
              "     0.10000E+01    0.75000E+00    0.25000E-01\n"
              "     0.20000E+01    0.00000E+00    0.00000E+00\n");
    // ASSERT rather than EXPECT, so the two lines below never index past the recorded calls.
    ASSERT_EQ(outcome.calls.size(), 2u);
    EXPECT_EQ(outcome.calls[0].arguments, intensity_call("two"));
    EXPECT_EQ(outcome.calls[1].arguments, distribution_call("_PrN_two.dat", "P(R)"));
    // The fake plotter copies each file it is given, so its copy equals the kept file only if the
    // file was complete when the plotter started.
    EXPECT_EQ(plotter.copy_of("_PrN_two.dat"), read_file(folder.file("_PrN_two.dat")));
    EXPECT_EQ(plotter.copy_of("_Ireg_two.dat"), read_file(folder.file("_Ireg_two.dat")));
}

// Without /K, the curve files are gone by the end of the run. The plotter's copies still hold the
// data, so removal happens only after the plotter has read them.
TEST(OutplotProgram, RemovesTheCurveFilesWithoutKAfterThePlotterHasReadThem) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    const Outcome outcome = run_outplot(folder, plotter, {"two.out"}, 2);
    EXPECT_EQ(outcome.run.status, 0) << outcome.run.err;
    for (const char* name : {"_Jexp_two.dat", "_Jreg_two.dat", "_Ireg_two.dat", "_Pr_two.dat", "_PrN_two.dat"})
        EXPECT_FALSE(file_exists(folder.file(name))) << name;
    ASSERT_EQ(outcome.calls.size(), 2u);
    // The last run by default. Its rows have two words, but the line that ends the table has
    // more, so the files get a third column of zero errors.
    EXPECT_EQ(plotter.copy_of("_PrN_two.dat"),
              "\"two.out\" run No. 2 RgRec=21.50 RgReal=22.50 Normalized to unity area\n"
              "     0.00000E+00    0.50000E+00    0.00000E+00\n"
              "     0.20000E+01    0.50000E+00    0.00000E+00\n");
    EXPECT_EQ(plotter.copy_of("_Jexp_two.dat"),
              " Jexp from \"two.out\" for run #  2\n"
              "     0.20000E-01    0.80000E+02    0.20000E+01\n"
              "     0.30000E-01    0.70000E+02    0.30000E+01\n");
    // The input file itself is never removed.
    EXPECT_TRUE(file_exists(folder.file("two.out")));
}

// Run options to add after "/K /I", and the run number expected in the Ireg header.
struct RunCase {
    Words options;
    int run;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    for (const std::string& option : c.options) *out << option << " ";
}

class OutplotRunChoice : public testing::TestWithParam<RunCase> {};

// /K keeps the Ireg file so its header can be read, and /I limits the run to one plot, so one
// plotter call is expected.
TEST_P(OutplotRunChoice, HeadersNameTheRunShown) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    Words words{"two.out", "/K", "/I"};
    words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
    const Outcome outcome = run_outplot(folder, plotter, words, 1);
    EXPECT_EQ(outcome.run.status, 0);
    // With a one-digit run number the header line is exactly 21 characters including its line end:
    // a space, the 9-character quoted name, " run No. ", the digit and "\n".
    EXPECT_EQ(read_file(folder.file("_Ireg_two.dat")).substr(0, 21),
              " \"two.out\" run No. " + std::to_string(GetParam().run) + "\n");
}

// Numbers outside the file's runs (/0, /99, /-1) fall back to the last run, and "-1" counts like
// "/1". When several run numbers are given the last one wins, a word such as /x is passed over,
// and a run number after the eighth option is still used.
INSTANTIATE_TEST_SUITE_P(Cases, OutplotRunChoice,
                         testing::Values(RunCase{{}, 2}, RunCase{{"/1"}, 1}, RunCase{{"-1"}, 1},
                                         RunCase{{"/2"}, 2}, RunCase{{"/0"}, 2}, RunCase{{"/99"}, 2},
                                         RunCase{{"/-1"}, 2}, RunCase{{"/1", "/2"}, 2},
                                         RunCase{{"/2", "/1"}, 1}, RunCase{{"/x"}, 2},
                                         // options beyond the eighth still count
                                         RunCase{{"/x", "/x", "/x", "/x", "/x", "/x", "/x", "/1"}, 1}));

// Option words as typed with their / or - prefix, and the plots they should give.
struct FlagCase {
    Words options;
    bool intensities;
    bool distribution;
};

void PrintTo(const FlagCase& c, std::ostream* out) {
    for (const std::string& option : c.options) *out << option << " ";
}

class OutplotPlots : public testing::TestWithParam<FlagCase> {};

TEST_P(OutplotPlots, OptionsChooseThePlots) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    Words words{"two.out"};
    words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
    // One plotter call is expected for each plot chosen.
    const std::size_t plots = (GetParam().intensities ? 1 : 0) + (GetParam().distribution ? 1 : 0);
    const Outcome outcome = run_outplot(folder, plotter, words, plots);
    EXPECT_EQ(outcome.run.status, 0);
    Words first_words;
    // The first argument tells the two calls apart: the intensity call starts with the Jexp file,
    // the distribution call with "/A".
    for (const auto& call : outcome.calls) first_words.push_back(call.arguments.at(0));
    Words expected;
    if (GetParam().intensities) expected.push_back("_Jexp_two.dat");
    if (GetParam().distribution) expected.push_back("/A");
    EXPECT_EQ(first_words, expected);
}

// Option letters are read in either case, and "-" works like "/". "/Px" is longer than one letter,
// so both plots stay on. "/2,/I" is split at the comma into two options.
INSTANTIATE_TEST_SUITE_P(Cases, OutplotPlots,
                         testing::Values(FlagCase{{"/I"}, true, false}, FlagCase{{"/P"}, false, true},
                                         FlagCase{{"-p"}, false, true}, FlagCase{{"/d"}, false, true},
                                         FlagCase{{"/i", "-D"}, true, true}, FlagCase{{"/Px"}, true, true},
                                         FlagCase{{"/2,/I"}, true, false}));

// Runs the classic runvard program on the sphere data to produce real engine output, then plots
// that output with outplot.
TEST(OutplotProgram, RealOutputFileOfTheClassicRunvard) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("sphere.dat"), read_file(SPHERE_DATA_FILE));
    const test_support::ProgramRun engine =
        run_program(CLASSIC_RUNVARD_PROGRAM, folder.path(), {"runvard", "sphere.dat"});
    // Without the engine's output file the rest of the test has nothing to read.
    ASSERT_EQ(engine.status, 0) << engine.err;
    const std::string output = read_file(folder.file("sphere.out"));

    const Outcome outcome = run_outplot(folder, plotter, {"sphere.out", "/K"}, 2);
    EXPECT_EQ(outcome.run.status, 0) << outcome.run.err;
    ASSERT_EQ(outcome.calls.size(), 2u);
    EXPECT_EQ(outcome.calls[0].arguments, intensity_call("sphere"));
    EXPECT_EQ(outcome.calls[1].arguments, distribution_call("_PrN_sphere.dat", "P(R)"));

    const std::string jexp = read_file(folder.file("_Jexp_sphere.dat"));
    EXPECT_EQ(jexp.substr(0, jexp.find('\n')), " Jexp from \"sphere.out\" for run #  1");
    const std::string pr = read_file(folder.file("_Pr_sphere.dat"));
    const std::string pr_header = pr.substr(0, pr.find('\n'));
    // rfind with start 0 checks that the header begins with the prefix. The radii come from the
    // engine, so only their presence is checked, and that RgRec is not read as zero.
    EXPECT_EQ(pr_header.rfind("\"sphere.out\" run No. 1 RgRec=", 0), 0u) << pr_header;
    EXPECT_NE(pr_header.find(" RgReal="), std::string::npos) << pr_header;
    EXPECT_EQ(pr_header.find("RgRec=0"), std::string::npos) << pr_header;
    EXPECT_TRUE(pr_header.ends_with(" Y-scale depends in I(s)")) << pr_header;

    // One row per line of numbers of the engine's tables: the 5-column rows in Jexp, the
    // 2- and 5-column rows in Ireg.
    const auto lines_of = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    // Each numeric line of the engine's tables gives one row: the 5-column rows go into Jexp, and
    // both the 2- and 5-column rows go into Ireg, so Ireg must be longer.
    const std::string ireg = read_file(folder.file("_Ireg_sphere.dat"));
    EXPECT_GT(lines_of(jexp), 100);
    EXPECT_GT(lines_of(ireg), lines_of(jexp));
    // Skips the header line; the 32 characters are the whole first data row, line end included.
    EXPECT_EQ(ireg.substr(ireg.find('\n') + 1, 32), "     0.00000E+00    0.97980E+03\n");
    EXPECT_GT(lines_of(pr), 50);
    // Checks that the engine's output holds a P(R) table, which the P(R) curve files above come
    // from.
    EXPECT_NE(output.find("P(R)"), std::string::npos);
}

// A table headed "R VOLUME(R) ERROR" makes outplot write _Vr and _VrN files and use the title V(R)
// instead of writing _Pr files.
TEST(OutplotProgram, VolumeDistributionGivesVrFilesAndTitle) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    // The smallest log outplot accepts here: the run header, one intensity row of five numbers,
    // the volume table header and two rows.
    write_file(folder.file("vol.out"),
               "S J EXP ERROR J REG I REG\n1 2 3 4 5\nR VOLUME(R) ERROR\n0 1 0.1\n1 1 0.1\n");
    const Outcome outcome = run_outplot(folder, plotter, {"vol.out", "/K", "/P"}, 1);
    EXPECT_EQ(outcome.run.status, 0);
    ASSERT_EQ(outcome.calls.size(), 1u);
    EXPECT_EQ(outcome.calls[0].arguments, distribution_call("_VrN_vol.dat", "V(R)"));
    EXPECT_TRUE(file_exists(folder.file("_Vr_vol.dat")));
    EXPECT_FALSE(file_exists(folder.file("_Pr_vol.dat")));
}

// With no Rg lines after the table, both radii show as 0.0. The Ireg rows start at the file's
// first s value, 0.005, not at zero as they do for two_runs.
TEST(OutplotProgram, LayoutFiveFileHasNoRadiiAfterItsTable) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("new.out"), layout_five);
    const Outcome outcome = run_outplot(folder, plotter, {"new.out", "/K"}, 2);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(read_file(folder.file("_Ireg_new.dat")),
              " \"new.out\" run No. 1\n"
              "     0.50000E-02    0.10000E+03\n"
              "     0.10000E-01    0.92000E+02\n");
    const std::string pr = read_file(folder.file("_Pr_new.dat"));
    EXPECT_EQ(pr.substr(0, pr.find('\n')),
              "\"new.out\" run No. 1 RgRec=0.0 RgReal=0.0 Y-scale depends in I(s)");
}

// The s column of each run holds the run's own number, so the Jexp row shows which run was read:
// /100 must give 100 and /0, the last run, must give 101.
TEST(OutplotProgram, MoreThanAHundredRunsAreAllCounted) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    std::string text;
    for (int run = 1; run <= 101; ++run)
        text += "S J EXP ERROR J REG I REG\n" + std::to_string(run) + " 1 1 1 1\nR P(R) ERROR\n0 1 0\n";
    write_file(folder.file("many.out"), text);
    for (const auto& [option, s] : {std::pair{"/100", "0.10000E+03"}, std::pair{"/0", "0.10100E+03"}}) {
        const Outcome outcome = run_outplot(folder, plotter, {"many.out", "/K", "/I", option}, 1);
        EXPECT_EQ(outcome.run.status, 0);
        // The run number is written in two places, so three digits show as asterisks.
        EXPECT_EQ(read_file(folder.file("_Jexp_many.dat")),
                  " Jexp from \"many.out\" for run # **\n     " + std::string(s) +
                      "    0.10000E+01    0.10000E+01\n")
            << option;
    }
}

// Even with /K, the Jexp and Ireg files written before the failure are absent afterwards. So are
// both distribution files, including a _Pr file that existed before the run.
TEST(OutplotProgram, CurveFileThatCannotBeWrittenEndsWithoutAPlot) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    // A folder in the way of the Jreg file: it cannot be opened for writing, and stays.
    std::filesystem::create_directory(folder.file("_Jreg_two.dat"));
    write_file(folder.file("_Pr_two.dat"), "old\n");
    const Outcome outcome = run_outplot(folder, plotter, {"two.out", "/K"}, 0);
    // outplot ends with status 0 on this error too; only the console text reports it.
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.out, " Error: \"_Jreg_two.dat\" cannot be written: Is a directory.\n"
                               " Error: the curve files cannot be written in the current directory.\n");
    EXPECT_TRUE(outcome.calls.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("_Jreg_two.dat")));
    for (const char* name : {"_Jexp_two.dat", "_Ireg_two.dat", "_Pr_two.dat", "_PrN_two.dat"})
        EXPECT_FALSE(file_exists(folder.file(name))) << name;
}

// When only the normalised distribution file cannot be written, /K keeps the four files written
// before it, and no plot is started.
TEST(OutplotProgram, DistributionFileThatCannotBeWrittenKeepsTheOthersWithK) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    std::filesystem::create_directory(folder.file("_PrN_two.dat"));
    const Outcome outcome = run_outplot(folder, plotter, {"two.out", "/K"}, 0);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.out, " Error: \"_PrN_two.dat\" cannot be written: Is a directory.\n"
                               " Error: the curve files cannot be written in the current directory.\n");
    EXPECT_TRUE(outcome.calls.empty());
    for (const char* name : {"_Jexp_two.dat", "_Jreg_two.dat", "_Ireg_two.dat", "_Pr_two.dat"})
        EXPECT_TRUE(file_exists(folder.file(name))) << name;
}

// The input has numbers and a distribution table but no run header line, so it is refused before
// any curve file is written.
TEST(OutplotProgram, FileWithoutRunHeaderIsRefused) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("plain.txt"), "1 2 3 4 5\nR P(R) ERROR\n1 2 3\n");
    const Outcome outcome = run_outplot(folder, plotter, {"plain.txt"}, 0);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.out, "  Error: input is not a VARD log-file.\n");
    EXPECT_TRUE(outcome.calls.empty());
    EXPECT_FALSE(file_exists(folder.file("_Jexp_plain.dat")));
}

// "." exists but is a directory, and it is reported the same way as a missing file.
TEST(OutplotProgram, FileThatCannotBeOpened) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    for (const char* name : {"missing.out", "."}) {
        const Outcome outcome = run_outplot(folder, plotter, {name, "/K"}, 0);
        EXPECT_EQ(outcome.run.status, 0);
        EXPECT_EQ(outcome.run.out, "  Input file open error: \"" + std::string(name) + "\"\n");
    }
}

TEST(OutplotProgram, APlotterThatCannotBeStartedIsNamedWithItsCause) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    // Found on PATH, but no one may run it (root neither: no execute permission at all).
    namespace fs = std::filesystem;
    fs::permissions(folder.file("bin/vistrel"), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
    write_file(folder.file("two.out"), two_runs);
    // No plotter call is expected, since the plotter never starts and so records nothing.
    const Outcome outcome = run_outplot(folder, plotter, {"two.out"}, 0);
    EXPECT_EQ(outcome.run.status, 0);
    // Said once: the distribution plot is not tried with the same plotter.
    EXPECT_EQ(outcome.run.out, " Error: the plotter \"vistrel\" cannot be started: Permission denied.\n");
    EXPECT_TRUE(outcome.calls.empty());
    // Without /K the curve files are removed even though no plot was shown.
    for (const char* name : {"_Jexp_two.dat", "_Jreg_two.dat", "_Ireg_two.dat", "_Pr_two.dat", "_PrN_two.dat"})
        EXPECT_FALSE(file_exists(folder.file(name))) << name;
}

// The curve files are named from the last part of the name without its extension, with the case
// kept, while the header quotes the name exactly as typed.
TEST(OutplotProgram, CurveFilesAreNamedAfterTheNameAsTyped) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    std::filesystem::create_directory(folder.file("Data"));
    write_file(folder.file("Data/Lyz.Out"), two_runs);
    const Outcome outcome = run_outplot(folder, plotter, {"Data/Lyz.Out", "/K", "/I"}, 1);
    EXPECT_EQ(outcome.run.status, 0);
    // No run number is given, so the header shows the last run, 2.
    EXPECT_EQ(read_file(folder.file("_Ireg_Lyz.dat")).substr(0, 25), " \"Data/Lyz.Out\" run No. 2");
    ASSERT_EQ(outcome.calls.size(), 1u);
    EXPECT_EQ(outcome.calls[0].arguments, intensity_call("Lyz"));
}

// With no distribution table, a note is printed and only the intensity plot is started. There is
// no /K, so the files are then removed.
TEST(OutplotProgram, RunWithoutDistributionShowsOnlyTheIntensities) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("nod.out"), "S J EXP ERROR J REG I REG\n1 2 3 4 5\n");
    const Outcome outcome = run_outplot(folder, plotter, {"nod.out"}, 1);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.out, " Note: run 1 holds no distribution table.\n");
    ASSERT_EQ(outcome.calls.size(), 1u);
    EXPECT_EQ(outcome.calls[0].arguments, intensity_call("nod"));
    EXPECT_FALSE(file_exists(folder.file("_Jexp_nod.dat")));
}

// With no words and empty input, outplot prints the usage text and the prompt, then ends with a
// non-zero status when the input runs out.
TEST(OutplotProgram, UsageAndPromptEndAtTheEndOfTheInput) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    const Outcome outcome = run_outplot(folder, plotter, {}, 0);
    EXPECT_NE(outcome.run.status, 0);
    const std::string& out = outcome.run.out;
    EXPECT_EQ(out.rfind("\n ---  Plot I(s) and P(r) or V(r) from VARD output file  ---\n Usage:\n\n", 0), 0u)
        << out;
    EXPECT_NE(out.find("\n reads the file \"vardfile.out\" and plots intensities\n"), std::string::npos);
    EXPECT_NE(out.find("\n Here an asterisk \"*\" denotes the input file name string.\n"
                       " Requires VISTREL.EXE to be placed on the system PATH.\n\n\n"),
              std::string::npos);
    EXPECT_NE(out.find("Enter input file name"), std::string::npos);
}

TEST(OutplotProgram, NameAndRunNumberAskedOnTheConsole) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    // The first answer names a missing file. The second, "two", names the log without its
    // extension, and the third picks run 1.
    write_file(folder.file("answers"), "nothere.out\ntwo\n1\n");
    const Outcome outcome = run_outplot(folder, plotter, {}, 2, folder.file("answers"));
    EXPECT_EQ(outcome.run.status, 0) << outcome.run.out;
    const std::string& out = outcome.run.out;
    EXPECT_NE(out.find("  Input file open error: \"nothere.out\"\n"), std::string::npos) << out;
    // The usage text comes again after the open error.
    const std::size_t first_usage = out.find(" Usage:");
    EXPECT_NE(out.find(" Usage:", first_usage + 1), std::string::npos);
    // The run-number prompt shows how many runs the file holds.
    EXPECT_NE(out.find("Number of data runs"), std::string::npos);
    EXPECT_NE(out.find("Enter the run number"), std::string::npos);
    // The answer "two" takes the default's extension.
    EXPECT_EQ(plotter.copy_of("_Ireg_two.dat").substr(0, 20), " \"two.out\" run No. 1");
}

// Absolute paths: a word that begins with "/" and names no option (a plot letter or a run
// number) is the input file, wherever it stands among the options.
struct PathCase {
    std::string name;
    Words words;  // "ABS" stands for the absolute path of two.out
    int run;
    bool intensities_only;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class OutplotAbsolutePath : public testing::TestWithParam<PathCase> {};

// The header contains the absolute path as given, so the file was read from that path rather than
// through a name cut at an option.
TEST_P(OutplotAbsolutePath, IsTheInputFile) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    const std::string path = folder.file("two.out");
    Words words = GetParam().words;
    // Puts the folder's absolute path of two.out in place of each "ABS" placeholder.
    std::replace(words.begin(), words.end(), std::string("ABS"), path);
    const Outcome outcome = run_outplot(folder, plotter, words, GetParam().intensities_only ? 1 : 2);
    EXPECT_EQ(outcome.run.status, 0);
    // Any output at all would mean the usage text or an error was shown instead of the plots.
    EXPECT_EQ(outcome.run.out, "") << "the usage text or an error instead of the plots";
    // The header is compared up to the run digit: 13 characters beyond the path are the leading
    // space, the two quotes, " run No. " and one digit.
    EXPECT_EQ(read_file(folder.file("_Ireg_two.dat")).substr(0, path.size() + 13),
              " \"" + path + "\" run No. " + std::to_string(GetParam().run));
    ASSERT_EQ(outcome.calls.size(), GetParam().intensities_only ? 1u : 2u);
    EXPECT_EQ(outcome.calls[0].arguments, intensity_call("two"));
}

// The path stands first, last and between options, and a run number or /I on either side of it is
// still read.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutplotAbsolutePath,
    testing::Values(PathCase{"Alone", {"ABS", "/K"}, 2, false},
                    PathCase{"AfterTheOptions", {"/K", "/1", "/I", "ABS"}, 1, true},
                    PathCase{"AmongLowerCaseOptions", {"/k", "ABS", "/i", "-1"}, 1, true},
                    PathCase{"BeforeARunNumber", {"ABS", "/2", "/K", "/I"}, 2, true}),
    [](const auto& info) { return info.param.name; });

TEST(OutplotProgram, AWordThatBeginsWithASlashAndNamesNoOptionIsTheFileName) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    // Each word begins with "/" but is no option letter or run number, so it is taken as the input
    // file. The "two.out" after it is then not used, and opening the word fails.
    for (const char* word : {"/Px", "/", "/nowhere/x.out"}) {
        const Outcome outcome = run_outplot(folder, plotter, {word, "two.out", "/K"}, 0);
        EXPECT_EQ(outcome.run.status, 0);
        EXPECT_EQ(outcome.run.out, "  Input file open error: \"" + std::string(word) + "\"\n");
        EXPECT_TRUE(outcome.calls.empty());
    }
}

TEST(OutplotProgram, AFileNameLongerThan256CharactersIsRefusedNotCut) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    // A file whose name has 256 characters, folders included: the most a name may hold.
    const std::string folder_name = "d/" + std::string(246, 'n');
    std::filesystem::create_directories(folder.file(folder_name));
    const std::string name256 = folder_name + "/two.out";
    ASSERT_EQ(name256.size(), 256u);
    write_file(folder.file(name256), two_runs);

    // Longer names that begin with it must not read it.
    for (const std::string& longer : {name256 + "x", name256 + "/more.out", name256 + std::string(1000, 'x')}) {
        const Outcome outcome = run_outplot(folder, plotter, {longer, "/K", "/I"}, 0);
        EXPECT_EQ(outcome.run.status, 0);
        EXPECT_EQ(outcome.run.out, "  Input file name longer than 256 characters.\n") << longer.size();
        EXPECT_TRUE(outcome.calls.empty());
        EXPECT_FALSE(file_exists(folder.file("_Ireg_two.dat")));
    }
    // A name of exactly 256 characters is read, and one plot follows.
    const Outcome fits = run_outplot(folder, plotter, {name256, "/K", "/I"}, 1);
    EXPECT_EQ(fits.run.out, "");
    EXPECT_EQ(fits.calls.size(), 1u);
    EXPECT_TRUE(file_exists(folder.file("_Ireg_two.dat")));
}

// A symbolic link planted under a curve file's name, pointing at a file of the user's.
class OutplotPlantedLink : public testing::TestWithParam<std::string> {};

TEST_P(OutplotPlantedLink, IsNotWrittenThroughAndEndsWithoutAPlot) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    write_file(folder.file("victim"), "precious");
    // The link's target is relative, so it resolves to the victim file in the same folder.
    std::filesystem::create_symlink("victim", folder.file(GetParam()));
    const Outcome outcome = run_outplot(folder, plotter, {"two.out"}, 0);
    EXPECT_EQ(outcome.run.status, 0);
    EXPECT_EQ(outcome.run.out, " Error: \"" + GetParam() + "\" is a symbolic link, not written through.\n"
                               " Error: the curve files cannot be written in the current directory.\n");
    EXPECT_TRUE(outcome.calls.empty());
    EXPECT_EQ(read_file(folder.file("victim")), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file(GetParam()))) << "the link is left as it was found";
    for (const std::string name : {"_Jexp_two.dat", "_Jreg_two.dat", "_Ireg_two.dat", "_Pr_two.dat", "_PrN_two.dat"})
        EXPECT_TRUE(name == GetParam() || !file_exists(folder.file(name))) << name;
}

// Plants the link under each of the five curve file names in turn.
INSTANTIATE_TEST_SUITE_P(Cases, OutplotPlantedLink,
                         testing::Values("_Jexp_two.dat", "_Jreg_two.dat", "_Ireg_two.dat", "_Pr_two.dat",
                                         "_PrN_two.dat"),
                         [](const auto& info) {
                             // gtest names may hold only letters, digits and underscores, so the
                             // dot in each file name becomes an underscore.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// The radii after the table written with decimal commas, as on a system whose numbers use them.
TEST(OutplotProgram, RadiiWithADecimalCommaAreRead) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    std::string text = two_runs;
    // Index find + 2 is the decimal point in "11.11" and "12.34". Only the first occurrence of
    // each is changed, the one in run 1, which /1 then selects.
    for (const char* point : {"11.11", "12.34"}) text[text.find(point) + 2] = ',';
    write_file(folder.file("comma.out"), text);
    const Outcome outcome = run_outplot(folder, plotter, {"comma.out", "/1", "/K", "/P"}, 1);
    EXPECT_EQ(outcome.run.status, 0);
    const std::string pr = read_file(folder.file("_Pr_comma.dat"));
    EXPECT_EQ(pr.substr(0, pr.find('\n')),
              "\"comma.out\" run No. 1 RgRec=11.11 RgReal=12.34 Y-scale depends in I(s)");
}

// Answers ended by the end of the input rather than a line end, and answers of comment only,
// count as typed.
TEST(OutplotProgram, AnswersWithoutALineEndOrOfCommentOnly) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    const struct {
        std::string answers;
        int run;
    } cases[] = {
        {"two.out\n1", 1},
        {"two.out\n! the last run\n", 2},
        {"! none yet\ntwo\n1 ! the first", 1},
    };
    for (const auto& c : cases) {
        write_file(folder.file("answers"), c.answers);
        // No /I is given, so both plots are expected.
        const Outcome outcome = run_outplot(folder, plotter, {}, 2, folder.file("answers"));
        EXPECT_EQ(outcome.run.status, 0) << c.answers;
        EXPECT_EQ(plotter.copy_of("_Ireg_two.dat").substr(0, 20), " \"two.out\" run No. " + std::to_string(c.run))
            << c.answers;
    }
}

// Messages of outplot's build of the line splitter and the line reader.
struct MessageCase {
    std::string name;
    Words words;
    bool answers_from_a_folder;  // else no answers at all
    std::size_t plots;
    std::string line;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class OutplotLibraryMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(OutplotLibraryMessages, NameTheSeverityFirst) {
    TempFolder folder("outplot_program");
    FakePlotter plotter(folder);
    write_file(folder.file("two.out"), two_runs);
    // A Rg line whose fifth word does not fit the word buffer of 256 characters.
    write_file(folder.file("long.out"),
               "S J EXP ERROR J REG I REG\n1 2 3 4 5\nR P(R) ERROR\n0 1 0\n1 1 0\nRECIPROCAL SPACE: RG = " +
                   std::string(257, '1') + "\n");
    // Standard input that is a folder cannot be read as lines, which gives the fatal read error.
    // Otherwise there are no answers at all.
    const std::string input = GetParam().answers_from_a_folder ? folder.path() : "/dev/null";
    const Outcome outcome = run_outplot(folder, plotter, GetParam().words, GetParam().plots, input);
    const std::string& out = outcome.run.out;
    // The message must appear as a whole line.
    EXPECT_NE(out.find(GetParam().line + "\n"), std::string::npos) << out;
    // Nothing in the form of the other programs' builds.
    EXPECT_EQ(out.find("---E-"), std::string::npos) << out;
    EXPECT_EQ(out.find("---W-"), std::string::npos) << out;
}

// "=x" has a linker with no word before it, and "o'brien.out" opens a quote it never closes. In
// the last case the over-long word only warns, so the run still starts its one /P plot.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutplotLibraryMessages,
    testing::Values(MessageCase{"LinkerWithoutAWordOnItsLeft", {"=x", "two.out"}, false, 0,
                                " -E-R02GEL- No left word for linking."},
                    MessageCase{"QuoteLeftOpen", {"o'brien.out"}, false, 0, " -E-R02GEL- Unmatched boundaries [']"},
                    MessageCase{"AnswersThatCannotBeRead", {}, true, 0, " -E-I05RSL- A fatal read error."},
                    MessageCase{"FifthWordTooLong", {"long.out", "/K", "/P"}, false, 1,
                                " -W-R02GEL- Exceeded maximum word length (256)."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
