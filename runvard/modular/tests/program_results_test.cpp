// Whole-program tests of the modular runvard on noisy sphere curves, whose radius of gyration
// (sqrt(3/5) R) and largest distance (2 R) are known.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "support/fake_plotter.hpp"
#include "test_support/program_run.hpp"
#include "test_support/sphere_curve.hpp"
#include "test_support/text_shape.hpp"

namespace runvard_modular_test {
namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_sphere_curve;

// Runs the built program on sphere curves and checks three things: the two result lines on
// standard output, the output file it writes, and that outplot can read that file. Each test works
// in its own TempFolder and writes a curve with write_sphere_curve. It passes the sphere's Rg as
// the -r or --rg word and parses standard output with parse_result_lines. rg_of formats
// sqrt(0.6)·R with std::to_string, so six decimals: radius 20 gives "15.491933".
std::string rg_of(double radius) { return std::to_string(std::sqrt(0.6) * radius); }

class SphereRun : public testing::TestWithParam<double> {};

TEST_P(SphereRun, FindsRgAndDmaxOfTheSphereAndWritesTheOutputFile) {
    const double radius = GetParam();
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), radius);

    const test_support::ProgramRun run = run_runvard(folder.path(), {"-r", rg_of(radius), "sphere.dat", "-o", "sphere.out"});
    // Nothing past this line means anything after a failed run, hence ASSERT rather than EXPECT.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Standard output must hold exactly the two result lines; any other line, a warning say, also
    // makes parse_result_lines report found false.
    ASSERT_EQ(lines_of(run.out).size(), 2u) << run.out;
    const ResultLines result = parse_result_lines(run.out);
    ASSERT_TRUE(result.found) << run.out;
    // RecordProperty writes the found values into the test report, so the Dmax of each draw can be
    // read back without failing the test.
    RecordProperty("dmax", std::to_string(result.dmax));
    RecordProperty("rg_real", std::to_string(result.vard));
    // Rg within 2%: radius 50 gives Rg 38.73 and a tolerance of 0.77; the Guinier estimate below
    // gets 5%.
    EXPECT_NEAR(result.vard, std::sqrt(0.6) * radius, 0.02 * std::sqrt(0.6) * radius) << run.out;
    // Where Dmax lands depends on the noise draw (sphere_search_test.cpp holds what is true of
    // every draw): here only that it lies in the range the search scans, Rg to 5 Rg.
    EXPECT_GE(result.dmax, 0.99 * std::sqrt(0.6) * radius) << run.out;
    // The 1% slack on either end keeps a Dmax at the very edge of the scan from failing: radius 20
    // allows 15.34 to 78.23.
    EXPECT_LE(result.dmax, 1.01 * 5.0 * std::sqrt(0.6) * radius) << run.out;
    EXPECT_NEAR(result.guinier, std::sqrt(0.6) * radius, 0.05 * std::sqrt(0.6) * radius) << run.out;
    EXPECT_GT(result.total, 0.5) << run.out;
    // The final Dmax is a multiple of 0.01.
    EXPECT_NEAR(result.dmax * 100.0, std::round(result.dmax * 100.0), 1e-6);

    const std::string output = read_file(folder.file("sphere.out"));
    EXPECT_NE(output.find("J EXP"), std::string::npos);
    EXPECT_NE(output.find("Maximum characteristic size:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Radii, SphereRun, testing::Values(20.0, 50.0, 100.0));

// The first run uses the long option forms and writes a file; its standard output is then the
// reference that the runs without a file must match word for word.
TEST(ProgramRun, WritesNoFileWithoutOutputOptionAndTheSameResultLines) {
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    const test_support::ProgramRun with_file =
        run_runvard(folder.path(), {"--rg=" + rg_of(30.0), "sphere.dat", "--output=with.out"});
    ASSERT_EQ(with_file.status, 0) << with_file.err;
    ASSERT_TRUE(file_exists(folder.file("with.out")));

    TempFolder bare("runvard_modular");
    write_sphere_curve(bare.file("sphere.dat"), 30.0);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"-r", rg_of(30.0), "sphere.dat"},
          // An empty output name means no output file.
          std::vector<std::string>{"-r", rg_of(30.0), "--output=", "sphere.dat"}}) {
        const test_support::ProgramRun run = run_runvard(bare.path(), words);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, with_file.out);
        EXPECT_EQ(run.err, "");
    }
    // Nothing but the data file in the folder.
    std::size_t files = 0;
    // Only sphere.dat may be left, so neither the run without -o nor the run with an empty name
    // created any file.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(bare.path())) ++files;
    EXPECT_EQ(files, 1u);
}

TEST(ProgramRun, TwoRunsGiveTheSameOutputFileApartFromTheDate) {
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 40.0);
    std::vector<std::vector<std::string>> files;
    for (const char* name : {"first.out", "second.out"}) {
        const test_support::ProgramRun run = run_runvard(folder.path(), {"-r", rg_of(40.0), "sphere.dat", "-o", name});
        ASSERT_EQ(run.status, 0) << run.err;
        files.push_back(lines_of(read_file(folder.file(name))));
    }
    ASSERT_EQ(files[0].size(), files[1].size());
    ASSERT_GT(files[0].size(), 3u);
    // The date line: "Mon Dec 14 16:44:10 2026" right-aligned.
    const std::string date = files[0][2].substr(files[0][2].size() - 24);
    EXPECT_TRUE(test_support::has_shape(date, "Aaa Aaa 99 99:99:99 9999") ||
                test_support::has_shape(date, "Aaa Aaa  9 99:99:99 9999"))
        << files[0][2];
    for (std::size_t i = 0; i < files[0].size(); ++i) {
        // The stamp line is the one line allowed to differ between the two runs.
        if (i == 2) continue;
        EXPECT_EQ(files[0][i], files[1][i]) << "line " << i + 1;
    }
}

TEST(ProgramRun, OutplotReadsTheOutputFileAndWritesItsCurveFiles) {
    TempFolder folder("runvard_modular");
    outplot_test::FakePlotter plotter(folder);
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    const test_support::ProgramRun engine = run_runvard(folder.path(), {"-r", rg_of(30.0), "sphere.dat", "-o", "sphere.out"});
    ASSERT_EQ(engine.status, 0) << engine.err;

    // outplot runs in the same folder as the engine, so it finds sphere.out and writes its curve
    // files beside it.
    const test_support::ProgramRun run =
        test_support::run_program(OUTPLOT_PROGRAM, folder.path(), {"outplot", "sphere.out", "/K"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(plotter.calls(2).size(), 2u);
    for (const char* name : {"_Jexp_sphere.dat", "_Jreg_sphere.dat", "_Ireg_sphere.dat", "_Pr_sphere.dat",
                             "_PrN_sphere.dat"}) {
        ASSERT_TRUE(file_exists(folder.file(name))) << name;
    }
    const std::string jexp = read_file(folder.file("_Jexp_sphere.dat"));
    // The Jexp file's first line names the output file and the run number it was read from.
    EXPECT_EQ(jexp.substr(0, jexp.find('\n')), " Jexp from \"sphere.out\" for run #  1");
    // One row per point used: the header line and 300 points less those beyond the Shannon
    // limit; the distribution with its forced ends.
    EXPECT_GT(lines_of(jexp).size(), 200u);
    const std::string pr = read_file(folder.file("_Pr_sphere.dat"));
    EXPECT_NE(pr.find(" RgReal="), std::string::npos) << pr.substr(0, 200);
    EXPECT_GT(lines_of(pr).size(), 50u);
}

}  // namespace
}  // namespace runvard_modular_test
