/*
 * Runs the built program end to end on synthetic sphere curves and checks its answers. The two
 * result lines on standard output, read by parse_results, must give Dmax near the diameter and Rg
 * near sqrt(3/5) times the radius, and the output file must appear under the right name. Further
 * tests pin down where the default output goes and which data names are refused or get no output
 * file. They also cover refusals that would overwrite the data file, a final write that fails, and
 * unsorted data with repeated rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/case_text.hpp"

namespace {

using namespace runvard_test;

// The numbers of the two result lines.
struct ResultLines {
    double dmax = 0.0;
    double total = 0.0;
    double guinier = 0.0;
    double vard = 0.0;
};

// Parses " Dmax = <x> Total = <y>" and " Guinier = <x> Vard = <y>"; fails the test otherwise.
ResultLines parse_results(const std::string& out) {
    // Reads whitespace-separated tokens, so the line break between the two result lines needs no
    // handling: each line is word, "=", number, word, "=", number.
    std::istringstream lines(out);
    std::string dmax_word, total_word, guinier_word, vard_word, equals;
    ResultLines result;
    // If a number fails to parse, the stream stops and the later words stay empty, so the word
    // checks below fail instead of zeros passing silently.
    lines >> dmax_word >> equals >> result.dmax >> total_word >> equals >> result.total;
    lines >> guinier_word >> equals >> result.guinier >> vard_word >> equals >> result.vard;
    EXPECT_EQ(dmax_word, "Dmax");
    EXPECT_EQ(total_word, "Total");
    EXPECT_EQ(guinier_word, "Guinier");
    EXPECT_EQ(vard_word, "Vard");
    std::string rest;
    // All twelve tokens have been read; any further token means the program printed more than its
    // two result lines.
    EXPECT_FALSE(lines >> rest) << "more than the two result lines: " << out;
    return result;
}

// The engine's total estimate peaks 11 to 14 % above 2R on these curves (noise-free ones
// included), so Dmax is held to 15 % here; Rg to the 2 % it reaches.
constexpr double dmax_tolerance = 0.15;
constexpr double rg_tolerance = 0.02;

struct SphereCase {
    double radius;
    bool give_rg;    // -r with the exact sqrt(3/5) R
    bool name_output;  // -o result.out instead of the default name
};

void PrintTo(const SphereCase& c, std::ostream* out) {
    *out << "radius " << c.radius << (c.give_rg ? ", -r" : "") << (c.name_output ? ", -o result.out" : "");
}

class SphereEndToEnd : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereEndToEnd, FindsDmaxAndRgAndWritesTheOutputFile) {
    const SphereCase& c = GetParam();
    TempFolder folder;
    write_sphere_curve(folder.file("sphere.dat"), c.radius);
    // For a homogeneous sphere Rg squared is 3/5 of R squared: R = 20 gives Rg of about 15.49, and
    // Dmax is expected at 40 within 6.
    const double true_rg = std::sqrt(0.6) * c.radius;
    std::string arguments = "sphere.dat";
    // std::to_string writes six decimals (15.491933 for R = 20), an error of at most 5e-7, far
    // inside the 1e-4 relative bound on the Guinier value below.
    if (c.give_rg) arguments += " -r " + std::to_string(true_rg);
    if (c.name_output) arguments += " -o result.out";

    const ProgramRun run = run_runvard(folder.path(), arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ResultLines result = parse_results(run.out);
    EXPECT_NEAR(result.dmax, 2.0 * c.radius, dmax_tolerance * 2.0 * c.radius);
    EXPECT_NEAR(result.vard, true_rg, rg_tolerance * true_rg);
    EXPECT_GT(result.total, 0.11);
    // The Guinier value is held this tightly only when -r supplies Rg; otherwise it is not checked
    // at all.
    if (c.give_rg) {
        EXPECT_NEAR(result.guinier, true_rg, 1e-4 * true_rg);
    }

    const std::string output = folder.file(c.name_output ? "result.out" : "sphere.out");
    ASSERT_TRUE(file_exists(output));
    const std::string written = read_file(output);
    EXPECT_NE(written.find("Real space: Rg = "), std::string::npos);
    // With -o the default sphere.out must not be written as well; without -o, sphere.out is the
    // file already asserted above.
    EXPECT_EQ(c.name_output, !file_exists(folder.file("sphere.out")));
}

// Six cases, each radius once with -r and once without, with the output name varied across them;
// the generated test names must stay unique.
INSTANTIATE_TEST_SUITE_P(Spheres, SphereEndToEnd,
                         ::testing::Values(SphereCase{20, false, false}, SphereCase{20, true, true},
                                           SphereCase{50, false, true}, SphereCase{50, true, false},
                                           SphereCase{100, false, false}, SphereCase{100, true, true}),
                         [](const ::testing::TestParamInfo<SphereCase>& info) {
                             const SphereCase& c = info.param;
                             return "radius_" + test_support::as_name(c.radius) + (c.give_rg ? "_rg_given" : "") +
                                    (c.name_output ? "_output_named" : "");
                         });

// Data in a subfolder: the default output takes the data file's stem and lands in the folder the
// program runs in, not beside the data.
TEST(ProgramEndToEnd, DefaultOutputGoesToTheCurrentFolderWithoutTheDataFolder) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("data"));
    write_sphere_curve(folder.file("data/lyz.dat"), 30.0);
    const ProgramRun run = run_runvard(folder.path(), "data/lyz.dat");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(file_exists(folder.file("lyz.out")));
    EXPECT_FALSE(file_exists(folder.file("data/lyz.out")));
}

// Results are still printed and parsed, but no NULsphere.out may be written.
TEST(ProgramEndToEnd, ADataNameBeginningWithNulPromisesNoOutputFile) {
    TempFolder folder;
    write_sphere_curve(folder.file("NULsphere.dat"), 30.0);
    const ProgramRun run = run_runvard(folder.path(), "NULsphere.dat");
    ASSERT_EQ(run.status, 0) << run.err;
    parse_results(run.out);
    EXPECT_FALSE(file_exists(folder.file("NULsphere.out")));
}

TEST(ProgramEndToEnd, ATrailingTabInTheDataNameIsRefusedNotDropped) {
    // "sphere.dat<TAB>" names another file than sphere.dat: dropping the TAB would read the wrong one.
    TempFolder folder;
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    // The arguments are passed item by item, so the TAB reaches the program as part of the data
    // name.
    const ProgramRun tab = test_support::run_program(RUNVARD_PROGRAM, folder.path(), {"runvard", "sphere.dat\t"});
    EXPECT_EQ(tab.status, 1);
    EXPECT_EQ(tab.out, "");
    EXPECT_EQ(tab.err, " error: command-line item ends with a blank or a control character: 'sphere.dat\t'\n");
    EXPECT_FALSE(file_exists(folder.file("sphere.out")));
}

TEST(ProgramEndToEnd, AnOutputNameThatIsTheDataFileIsRefusedAndNothingIsOverwritten) {
    TempFolder folder;
    write_sphere_curve(folder.file("x.out"), 30.0);
    const std::string before = read_file(folder.file("x.out"));
    // The default name of x.out is x.out itself; the other two name it differently.
    const std::vector<std::string> outputs{"", "./x.out", folder.file("x.out")};
    for (const std::string& output : outputs) {
        const std::string arguments = output.empty() ? "x.out" : "x.out -o " + output;
        const ProgramRun run = run_runvard(folder.path(), arguments);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_EQ(run.err, " error: output file would overwrite the input data file: " +
                               (output.empty() ? std::string("x.out") : output) + "\n");
        EXPECT_EQ(read_file(folder.file("x.out")), before) << arguments;
    }
}

TEST(ProgramEndToEnd, AFailedFinalWriteIsAnErrorNotASuccess) {
    TempFolder folder;
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    // /dev/full can be opened, but every write to it fails with "No space left on device".
    const ProgramRun run = run_runvard(folder.path(), "sphere.dat -o /dev/full");
    EXPECT_EQ(run.status, 1);
    // Only the Guinier line is ruled out; the check still allows the Dmax line printed before the
    // final run.
    EXPECT_EQ(run.out.find("Guinier"), std::string::npos) << run.out;
    EXPECT_EQ(run.err,
              " error: the final run at Dmax failed (the output file could not be completely written: No space left on device); "
              "no output file /dev/full\n");
}

TEST(ProgramEndToEnd, UnsortedRowsWithDuplicatesStillEndInAResult) {
    // Outside the files on which both readers agree: the run must still end cleanly.
    TempFolder folder;
    write_sphere_curve(folder.file("sorted.dat"), 30.0, 120);
    std::istringstream sorted(read_file(folder.file("sorted.dat")));
    std::string header, line;
    std::getline(sorted, header);
    std::vector<std::string> rows;
    while (std::getline(sorted, line)) rows.push_back(line);
    std::string shuffled = header + "\n";
    // Walks the rows from last to first, where k-- > 0 ends correctly on an unsigned index, and
    // repeats every tenth row: 120 rows become 132 in descending s, 12 of them duplicates.
    for (std::size_t k = rows.size(); k-- > 0;) shuffled += rows[k] + "\n" + (k % 10 == 0 ? rows[k] + "\n" : "");
    write_file(folder.file("mixed.dat"), shuffled);
    const ProgramRun run = run_runvard(folder.path(), "mixed.dat");
    // Either a result or the engine's early end with status 3 is accepted; only a successful run
    // must leave mixed.out.
    EXPECT_TRUE(run.status == 0 || run.status == 3) << run.status << run.err;
    if (run.status == 0) {
        EXPECT_TRUE(file_exists(folder.file("mixed.out")));
    }
}

TEST(ProgramEndToEnd, AHardLinkToTheDataFileIsTheSameFile) {
    TempFolder folder;
    write_sphere_curve(folder.file("curve.dat"), 30.0);
    // link.out is a second name for curve.dat's contents, so writing it would change the data. The
    // run must be refused and curve.dat left unchanged.
    std::filesystem::create_hard_link(folder.file("curve.dat"), folder.file("link.out"));
    const std::string before = read_file(folder.file("curve.dat"));
    const ProgramRun run = run_runvard(folder.path(), "curve.dat -o link.out");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_file(folder.file("curve.dat")), before);
}

}  // namespace
