/*
 * Checks the final-solution stage of the program. Small pure helpers are tested with case tables:
 * the extrapolation grid towards s = 0, the Guinier point count, the quality words, the
 * menu-answer classes and the shell factor. A fixture loads the table and builds a noisy sphere
 * job. It runs search_alpha, settle_solution and write_distribution in that order, then compares
 * the recovered Rg, I(0) and p(r), and the exact text of the written tables, with the sphere's
 * values. The results dialogue runs in a death-test child that reads scripted console answers and
 * prints the accepted state, and that output is matched against expected fragments.
 */
#include "solution.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "alpha_search.hpp"
#include "numerics/rg_i0.hpp"
#include "support/loaded_table.hpp"
#include "support/solution_problem.hpp"
#include "util/channels.hpp"

// The final solution: the extrapolation towards s = 0, the quality words, the menu's choices,
// and whole results of a noisy sphere curve, with and without the results dialogue.

namespace vard {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::LoadedTableTest;
using testing_support::SphereJob;

// --- Extrapolation grid --------------------------------------------------------------------

struct GridCase {
    std::string name;
    double s1;
    double s2;
    // Number of extrapolated points expected below s(1).
    int count;
    // Expected spacing of the grid; when the count is capped it becomes s(1) / count, not the data
    // spacing.
    double h;
};

// The cases show the rules. The count is s(1) / spacing plus 0.1, truncated, kept between 1 and
// 28. A spacing that is zero or negative is replaced by 1e-4. For example 0.02 / 0.005 gives 4
// points with h = 0.005, while 0.1 / 0.001 = 100 is cut to 28, so h = 0.1 / 28.
TEST(ExtrapolationGrid, CountAndSpacingBelowTheFirstPoint) {
    const std::vector<GridCase> cases = {
        {"s(1) = 0: one point, the spacing of the data", 0.0, 0.005, 1, 0.005},
        {"s(1) four spacings out", 0.02, 0.025, 4, 0.005},
        {"s(1) a hundred spacings out: at most 28", 0.1, 0.101, 28, 0.1 / 28},
        {"0.1 is added before the count is truncated", 0.0099, 0.0129, 3, 0.0033},
        {"a step below 1e-4 falls back to the spacing", 5e-5, 2.5e-4, 1, 2e-4},
        {"equal s: the spacing is taken as 1e-4", 0.01, 0.01, 28, 0.01 / 28},
        {"falling s: the spacing is taken as 1e-4", 0.002, 0.001, 20, 1e-4},
        {"s(1) = 0 without spacing", 0.0, 0.0, 1, 1e-4},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ExtrapolationGrid grid = extrapolation_grid(c.s1, c.s2);
        EXPECT_EQ(grid.count, c.count);
        EXPECT_NEAR(grid.h, c.h, 1e-15);
        // The grid always has three points more than the count, starting at 0: count 4 with h =
        // 0.005 gives s = 0, 0.005, …, 0.030.
        ASSERT_EQ(grid.s.size(), static_cast<std::size_t>(c.count + 3));
        for (std::size_t k = 0; k < grid.s.size(); ++k) {
            // Each point is k·h exactly and s2 holds its square, so fits on the grid can use s²
            // without recomputing it.
            EXPECT_DOUBLE_EQ(grid.s[k], static_cast<double>(k) * grid.h);
            EXPECT_DOUBLE_EQ(grid.s2[k], grid.s[k] * grid.s[k]);
        }
    }
}

// The point count is 2 / (rmax·h) + 1, raised to at least 3 and cut to the grid size; an rmax so
// small that the quotient exceeds any int falls back to the grid size.
TEST(GuinierFitPoints, TwoOverRmaxTimesTheStepWithinThreeAndTheGrid) {
    struct Case {
        double s1, s2, rmax;
        int expected;
    };
    const std::vector<Case> cases = {
        {0.02, 0.025, 100.0, 5},   // 2 / 0.5 + 1 = 5, grid of 7
        {0.02, 0.025, 10.0, 7},    // 41, cut to the 7 points of the grid
        {0.02, 0.025, 1e4, 3},     // 1.04, raised to 3
        {0.02, 0.025, 1e-300, 7},  // beyond any integer: the grid
    };
    for (const Case& c : cases) {
        EXPECT_EQ(guinier_fit_points(extrapolation_grid(c.s1, c.s2), c.rmax), c.expected) << c.rmax;
    }
}

TEST(QualityWord, ClassesOfTheTotalWithStrictBounds) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.95, " AN EXCELLENT "}, {0.9, "   A GOOD     "},  {0.76, "   A GOOD     "},
        {0.75, " A REASONABLE "}, {0.5, " A SUSPICIOUS "},  {0.31, " A SUSPICIOUS "},
        {0.3, "    A BAD     "},  {0.0, "    A BAD     "},  {std::nan(""), "    A BAD     "},
    };
    for (const auto& [total, word] : cases) {
        EXPECT_EQ(quality_word(total), word) << total;
        EXPECT_EQ(quality_word(total).size(), 14u);
    }
    // Classes run upwards with quality: just above 0.9 is class 5, just above 0.3 is class 2.
    EXPECT_EQ(quality_class(0.9000001), 5);
    EXPECT_EQ(quality_class(0.3000001), 2);
}

TEST(MenuAnswer, EachValueToItsOption) {
    struct Case {
        int status;
        double value;
        MenuAction action;
        int criterion;
    };
    const std::vector<Case> cases = {
        {1, 3.0, MenuAction::help, 0},         // a word
        {0, -0.5, MenuAction::new_alpha, 0},   {0, 0.0, MenuAction::accept, 0},
        {0, 0.5, MenuAction::help, 0},         // names no criterion
        {0, 0.998, MenuAction::help, 0},       {0, 0.999, MenuAction::criterion, 0},
        {0, 1.0, MenuAction::criterion, 0},    {0, 3.7, MenuAction::criterion, 2},
        {0, 6.0009, MenuAction::criterion, 5}, {0, 6.5, MenuAction::help, 0},
        {0, 7.0, MenuAction::new_search, 0},   {0, 7.5, MenuAction::help, 0},
        {0, 8.0, MenuAction::replot, 0},       {0, 100.0, MenuAction::replot, 0},
    };
    for (const Case& c : cases) {
        const MenuChoice choice = classify_menu_answer(c.status, c.value);
        EXPECT_EQ(choice.action, c.action) << c.value;
        EXPECT_EQ(choice.criterion, c.criterion) << c.value;
    }
    // The new ALPHA is the absolute value of the answer.
    EXPECT_DOUBLE_EQ(classify_menu_answer(0, -0.5).alpha, 0.5);
}

// For shells with relative thickness t the factor is (2t(t² + 3))²; t = 0.2 gives (0.4 · 3.04)² ≈
// 1.4787. A zero thickness or any other job leaves the factor at 1.
TEST(ShellFactor, OnlyShellsWithAThickness) {
    Problem problem;
    problem.job = spherical_shells;
    problem.rad56 = 0.2;
    EXPECT_DOUBLE_EQ(shell_factor(problem), std::pow(2 * 0.2 * (0.04 + 3), 2));
    problem.rad56 = 0.0;
    EXPECT_DOUBLE_EQ(shell_factor(problem), 1.0);
    problem.job = long_cylinders;
    problem.rad56 = 0.2;
    EXPECT_DOUBLE_EQ(shell_factor(problem), 1.0);
}

// --- Whole results of the sphere -------------------------------------------------------------

class SolutionTest : public LoadedTableTest {
protected:
    // The base table is loaded first so the answers land in its entries. The fixed positive ALPHA
    // of 2.0, with no ALPHA plot and no error evaluation, lets the run finish without the results
    // menu, unlike the negative ALPHA of the dialogue cases.
    void SetUp() override {
        LoadedTableTest::SetUp();
        testing_support::make_sphere_job(job_);
        answer("PLOALPH", "No");
        answer("ALPHA", "2.0");
        answer("EVAERR", "No");
    }

    // The search, the results and the distribution table; the console output is returned.
    std::string solve() {
        // A fresh context per call; the tests read the results back from job_ afterwards.
        SolveContext context = job_.context();
        // The console is captured so tests can check what would be shown to the user while the
        // results go to the output channel.
        testing::internal::CaptureStdout();
        search_alpha(context);
        settle_solution(context);
        write_distribution(context);
        return testing::internal::GetCapturedStdout();
    }

    // Holds the problem, state, form and criteria that the tests inspect after solve().
    SphereJob job_;
};

TEST_F(SolutionTest, TheSphereGivesBackItsRadiusForwardIntensityAndDistribution) {
    solve();
    const SolutionState& state = job_.state;
    const double radius = 40.0;
    // For a uniform sphere Rg = √(3/5)·R, about 30.98 for R = 40, and I(0) is its volume 4πR³/3,
    // about 268083.
    const double rg = std::sqrt(0.6) * radius;
    const double i0 = 4 * std::numbers::pi * std::pow(radius, 3) / 3;
    // The real-space values get 1 %, the reciprocal ones 2 %, as the latter come from the
    // extrapolation.
    EXPECT_NEAR(state.rg_real, rg, 0.01 * rg);
    EXPECT_NEAR(state.rg_reciprocal, rg, 0.02 * rg);
    EXPECT_NEAR(state.i0_real, i0, 0.02 * i0);
    EXPECT_NEAR(state.i0_reciprocal, i0, 0.02 * i0);
    // p(r) against the sphere's, scaled to the same I(0).
    const std::vector<double>& r = job_.problem.r;
    // The exact p(r) is scaled to the recovered I(0), and state.p is multiplied by imax to undo
    // the data scaling, so only the shape is compared.
    const double scale = state.i0_real / i0;
    double misfit = 0.0;
    double norm = 0.0;
    for (std::size_t j = 0; j < r.size(); ++j) {
        const double exact = scale * testing_support::sphere_p(radius, r[j]);
        misfit += std::pow(state.p[j] * job_.problem.imax - exact, 2);
        norm += exact * exact;
    }
    // Relative L2 misfit of the distribution must stay under 5 %.
    EXPECT_LT(std::sqrt(misfit / norm), 0.05);
    // Both ends of p(r) are pinned to exactly zero, at r = 0 and at the largest distance.
    EXPECT_EQ(state.p.front(), 0.0);
    EXPECT_EQ(state.p.back(), 0.0);
    EXPECT_GT(job_.vardexp.total, 0.5);
}

TEST_F(SolutionTest, TheFinalResultsAndTablesFollowTheLastAlphaRow) {
    const std::string console = solve();
    const SolutionState& state = job_.state;
    const std::string out = output();
    char expected[200];

    // The row of the final solve and two empty records, then the final results.
    std::snprintf(expected, sizeof expected, "\n\n\n\n             ####            Final results            ####\n\n");
    const std::size_t final_results = out.find(expected);
    ASSERT_NE(final_results, std::string::npos);
    // The criteria header must follow the heading directly, with nothing in between.
    EXPECT_EQ(out.find(" Parameter    DISCRP    OSCILL    STABIL    SYSDEV    POSITV    VALCEN\n"),
              final_results + std::string(expected).size());
    EXPECT_NE(out.find(" Weight        1.000     3.000     3.000     3.000     1.000     1.000\n"), std::string::npos);
    EXPECT_NE(out.find("                - - - - - - - - - - - - - - - - - - - - - - - - - \n Estimate "),
              std::string::npos);
    // The real-space range ends at 80, twice the sphere's radius of 40.
    EXPECT_NE(out.find("\n  Angular   range    :     from    0.0040   to    0.4000\n"
                       "  Real space range   :     from      0.00   to     80.00\n\n"
                       "  Highest ALPHA (theor) : "),
              std::string::npos);
    EXPECT_NE(out.find("  JOB = 0\n  Current ALPHA         : "), std::string::npos);
    // The total is printed with %5.3f next to its quality word, so the line is rebuilt from the
    // same values.
    std::snprintf(expected, sizeof expected, "           Total  estimate : %5.3f  which is %s solution\n",
                  job_.vardexp.total, quality_word(job_.vardexp.total).c_str());
    EXPECT_NE(out.find(expected), std::string::npos) << expected;

    // The fit table: one extrapolated row at s = 0 (s(1) / spacing = 1), then the 100 points.
    const std::string fit_header =
        "\n      S          J EXP       ERROR       J REG       I REG\n\n";
    const std::size_t fit = out.find(fit_header);
    ASSERT_NE(fit, std::string::npos);
    // s(1) = 0.004 with a spacing of 0.004 gives one extrapolated row, at s = 0.
    std::size_t line = fit + fit_header.size();
    const std::string extrapolated = out.substr(line, out.find('\n', line) - line);
    // Rows have five 12-character columns; the extrapolated row leaves J EXP and ERROR blank
    // because it has no data there.
    EXPECT_EQ(extrapolated.size(), 60u);
    EXPECT_EQ(extrapolated.substr(0, 12), "  0.0000E+00");
    EXPECT_EQ(extrapolated.substr(12, 36), std::string(36, ' '));
    line = out.find('\n', line) + 1;
    const std::string first_point = out.substr(line, out.find('\n', line) - line);
    EXPECT_EQ(first_point.size(), 60u);
    EXPECT_EQ(first_point.substr(0, 12), "  0.4000E-02");

    // The distribution of JOB 0 and the two Rg lines close the job.
    const std::string heading =
        "\n           Distance distribution  function of particle  \n\n\n       R          P(R)      ERROR\n\n";
    const std::size_t distribution = out.find(heading);
    ASSERT_NE(distribution, std::string::npos);
    EXPECT_GT(distribution, fit);
    line = distribution + heading.size();
    // The first distribution row is r = 0 with p and error both zero, matching the pinned end.
    EXPECT_EQ(out.substr(line, 37), "  0.0000E+00  0.0000E+00  0.0000E+00\n");
    std::snprintf(expected, sizeof expected, "          Reciprocal space: Rg = %7.2f     , I(0) = ", state.rg_reciprocal);
    const std::size_t reciprocal = out.find(expected);
    ASSERT_NE(reciprocal, std::string::npos);
    std::snprintf(expected, sizeof expected, "\n     Real space: Rg = %7.2f +- 0.000  I(0) = ", state.rg_real);
    // The real-space line must start at the newline that ends the reciprocal-space line.
    EXPECT_EQ(out.find(expected), out.find('\n', reciprocal));
    // The file ends with the I(0) error, printed as zero.
    EXPECT_EQ(out.substr(out.size() - 16), " +-  0.0000E+00\n");
    // Without the dialogue the lines are also on the console.
    EXPECT_NE(console.find("          Reciprocal space: Rg = "), std::string::npos);
    EXPECT_NE(console.find(" Evaluating the final solution. Please wait ... "), std::string::npos);
}

// The heading depends only on the job, and on rad56 for cylinders and shells, which is printed in
// E format. p and its error are zeroed so no solve is needed.
TEST_F(SolutionTest, EachSystemTypeHeadsItsDistribution) {
    struct Case {
        int job;
        int ipow;
        double rad56;
        std::string heading;
    };
    const std::vector<Case> cases = {
        {0, 0, 0.0,
         "\n           Distance distribution  function of particle  \n\n\n       R          P(R)      ERROR\n\n"},
        {1, 3, 0.0,
         "\n           Volume distribution function of hard spheres \n\n\n       R     Volume(R)      ERROR\n\n"},
        {2, 3, 0.0, "\n           Size (NUMBER*R**3) distribution function\n\n\n       R       Size(R)      ERROR\n\n"},
        {3, 0, 0.0,
         "\n           Characteristic function of particle thickness\n\n\n       R     GAMMAt(R)      ERROR\n\n"},
        {4, 0, 0.0,
         "\n           Distance distribution function of cross-section\n\n\n       R     GAMMAc(R)      ERROR\n\n"},
        {5, 1, 25.0,
         "\n           Length distribution function of long cylinders \n" + std::string(10, ' ') +
             "           with radius " + "   0.250E+02\n\n\n       H     Length(H)      ERROR\n\n"},
        {6, 4, 0.2,
         "\n           Surface distribution function of spherical shells\n" + std::string(10, ' ') +
             "       with relative thickness  " + "   0.200E+00\n\n\n       R    Surface(R)      ERROR\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        job_.problem.job = c.job;
        job_.problem.rad56 = c.rad56;
        job_.form.ipow = c.ipow;
        job_.state.p.assign(job_.problem.r.size(), 0.0);
        job_.state.p_error.assign(job_.problem.r.size(), 0.0);
        // Each case gets its own file so its heading is at the start of that file.
        util::close_channel(output_channel);
        const std::string path = directory_ + "job" + std::to_string(c.job) + ".out";
        ASSERT_EQ(util::open_channel(output_channel, path, util::OpenMode::write), 0);
        SolveContext context = job_.context();
        testing::internal::CaptureStdout();
        write_distribution(context);
        testing::internal::GetCapturedStdout();
        // Flushed before reading, or the file could still be empty.
        util::flush_channel(output_channel);
        EXPECT_EQ(read_file(path).substr(0, c.heading.size()), c.heading);
    }
}

// --- The results dialogue, played with console answers in a child ------------------------------

struct DialogueCase {
    std::string name;
    std::string answers;
    int exit_status;
    // Substrings that must appear in the child's output.
    std::vector<std::string> shown;      // parts of the console
    // Substrings that must not appear.
    std::vector<std::string> not_shown;  // parts the console must not have
};

// The search with ALPHA -0.05 (the dialogue, no plots), the results and their menu; the child
// prints ALPHA, the criteria parameters and the change flag when the user accepts.
void run_dialogue(const DialogueCase& c) {
    SCOPED_TRACE(c.name);
    // Every case reuses this directory, and the child rewrites vard.out in it.
    const std::string directory = testing_support::make_directory("dialogue");
    std::vector<testing::Matcher<const std::string&>> parts;
    // All parts are combined into one matcher, so a single run checks both presence and absence.
    for (const std::string& part : c.shown) parts.push_back(HasSubstr(part));
    for (const std::string& part : c.not_shown) parts.push_back(Not(HasSubstr(part)));
    EXPECT_EXIT(
        {
            testing_support::start_engine(directory, c.answers);
            tabini(8, "UNIXGNU");
            for (const auto& [keyword, value] : {std::pair{"ALPHA", "-0.05"}, {"PLORES", "N"}, {"PLOALPH", "N"}}) {
                table_entry(keyword).set_value(value);
                table_entry(keyword).status = EntryStatus::ready;
            }
            if (util::open_channel(output_channel, directory + "vard.out", util::OpenMode::write) != 0) std::abort();
            SphereJob job;
            testing_support::make_sphere_job(job);
            SolveContext context = job.context();
            search_alpha(context);
            settle_solution(context);
            std::printf("accepted ALPHA %.6g weight %.3f sigma %.3f changed %d\n", job.state.alpha,
                        job.vardexp.weight[2], job.vardexp.sigma[2], job.changed ? 1 : 0);
            util::flush_channel(output_channel);
            std::ifstream file(directory + "vard.out");
            std::printf("%s", std::string(std::istreambuf_iterator<char>(file), {}).c_str());
            std::fflush(stdout);
            std::exit(0);
        },
        testing::ExitedWithCode(c.exit_status), testing::AllOfArray(parts));
}

const std::string menu_prompt = " Your choice : ";
const std::string alpha_header = "     Alpha    Discrp  Oscill  Stabil  Sysdev  Positv  Valcen    Total   \n";

// A blank line accepts 0.05, the absolute value of the preset −0.05, with STABIL unchanged at
// weight 3 and width 0.12. An empty input ends the program with status 2 while it waits at the
// menu. A word and the value 0.5 both lead to help, and 7 runs the golden-section search instead
// of accepting.
TEST(ResultsMenuDeathTest, AnswersAtTheMenu) {
    const std::vector<DialogueCase> cases = {
        {"a blank line accepts",
         "\n",
         0,
         {"                 ===   Select one of the following options  ===\n",
          "                  8     ---  to replot the              SOLUTION  \n", menu_prompt,
          "  Current ALPHA         :   0.500E-01", "accepted ALPHA 0.05 weight 3.000 sigma 0.120 changed 0",
          "          ####            Final results            ####"},
         {"H E L P"}},
        {"a negative answer solves again at its absolute value",
         "-0.5\n\n",
         0,
         {"accepted ALPHA 0.5 ", "  Current ALPHA         :   0.500E+00",
          // In the file: the first final row, its two empty records, the header and the new row.
          "\n\n\n" + alpha_header + "  0.5000E+00"},
         {}},
        {"a criterion's weight and width change, the solution stays",
         "3\n2.0, 0.5\n\n",
         0,
         {"Enter weight/width of STABIL", "accepted ALPHA 0.05 weight 2.000 sigma 0.500 changed 1",
          " Weight        1.000     3.000     2.000"},
         {}},
        {"a word shows both help pages",
         "abc\n\n\n\n",
         0,
         {"1                              ***    H E L P   ***\n",
          "           a more significaht role in the estimate, therefore the \n",
          std::string(50, ' ') + " Press CR to continue.\n", "1\n DISCRP --- CHI-square test in reciprocal space",
          "          is too wide.\n", "accepted ALPHA 0.05 "},
         {}},
        {"a value that names no criterion shows the help", "0.5\n\n\n\n", 0, {"***    H E L P   ***", "accepted"}, {}},
        {"option 7 searches around ALPHA", "7\n\n", 0,
         {" ***  Golden section search to maximize estimate  ***", " ***  The ALPHA value is found to be "},
         {"accepted ALPHA 0.05 "}},
        {"the end of the input at the menu ends the program", "", 2, {menu_prompt}, {"accepted"}},
    };
    // Each case runs in its own child, so no state carries over between answers.
    for (const DialogueCase& c : cases) run_dialogue(c);
}

}  // namespace
}  // namespace vard
