/*
 * Each group drives one part of the ALPHA search on its own: run_weights and find_bracket against
 * hand-traced tables, golden_section through a scoring callback that records where it probes, and
 * search_alpha and refine_alpha on a whole job. Table tests loop over named cases under
 * SCOPED_TRACE, so a failure names its case. AlphaSearchTest builds a sphere job and answers
 * PLOALPH; each test then answers ALPHA before search() runs with the console caught. Results are
 * read back from job_.state and from the written text that output() returns. TwoRunSearchTest
 * swaps in a curve of two overlapping runs to reach the scale coefficient.
 */
#include "alpha_search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/loaded_table.hpp"
#include "support/solution_problem.hpp"
#include "util/record.hpp"

// The ALPHA search: weights, the bracket of the scan, the golden section, and whole searches
// on a noisy sphere curve.

namespace vard {
namespace {

using testing_support::LoadedTableTest;
using testing_support::SphereJob;

// --- Weights -----------------------------------------------------------------------------------

struct WeightCase {
    std::string name;
    std::vector<double> s;
    std::vector<double> err;
    // first and last are inclusive indices of the run within s and err.
    std::size_t first;
    std::size_t last;
    std::vector<double> expected;  // for all points; those outside the run stay 0
};

TEST(RunWeights, ShareOfTheSRangeOverTheDeviation) {
    // The expected values follow sqrt(share / h) / err. Here h is the run's span over its point
    // count less one. A point's share is half the gap between its neighbours, or half the single
    // gap at an end. Equal spacing of 0.1 gives an interior share of 0.1 over an h of 0.1, so the
    // weight is 1 / err. An end has 0.05 / 0.1, so its weight is sqrt(1/2) / err.
    const std::vector<WeightCase> cases = {
        {"equal spacing: the interior weighs 1 / err, the ends sqrt(1/2) / err",
         {0.1, 0.2, 0.3, 0.4},
         {1.0, 0.5, 0.25, 2.0},
         0,
         3,
         {std::sqrt(0.5), 2.0, 4.0, std::sqrt(0.5) / 2.0}},
        // h = 0.3 / 2 = 0.15; shares (0.1 / 2, 0.3 / 2, 0.2 / 2) / h.
        {"uneven spacing", {0.0, 0.1, 0.3}, {1.0, 1.0, 1.0}, 0, 2,
         {std::sqrt(0.05 / 0.15), std::sqrt(0.15 / 0.15), std::sqrt(0.1 / 0.15)}},
        {"second run only", {0.1, 0.2, 0.5, 0.6}, {1.0, 1.0, 0.5, 0.5}, 2, 3,
         {0.0, 0.0, std::sqrt(0.5) * 2.0, std::sqrt(0.5) * 2.0}},
        {"a run of one point weighs 1 / err", {0.1, 0.2}, {1.0, 0.5}, 1, 1, {0.0, 2.0}},
        {"a run without spacing weighs 1 / err", {0.3, 0.3, 0.3}, {1.0, 2.0, 4.0}, 0, 2, {1.0, 0.5, 0.25}},
    };
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero-filled so the check below shows that points outside the run are left at 0.
        std::vector<double> w(c.s.size(), 0.0);
        run_weights(c.s, c.err, c.first, c.last, w);
        for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], c.expected[i], 1e-12) << i;
    }
}

TEST(RunWeights, RefusesARunBeyondTheCurve) {
    const std::vector<double> s = {0.1, 0.2};
    std::vector<double> w(2);
    // A last equal to the size lies past the curve, and a first above last is no run; both throw.
    EXPECT_THROW(run_weights(s, s, 0, 2, w), std::invalid_argument);
    EXPECT_THROW(run_weights(s, s, 1, 0, w), std::invalid_argument);
}

// --- Bracket -----------------------------------------------------------------------------------

struct BracketCase {
    std::string name;
    std::vector<ScanEntry> scan;
    Bracket expected;
};

TEST(FindBracket, BestBetweenTheSecondAndTheBestOfTheRest) {
    // Entries are {ALPHA, score} in the order tried, ALPHA falling by a factor of 5. In the third
    // case the best is 0.9 at 0.04 and the second-best is 0.7 at 0.008, below it. The best of the
    // rest above is 0.6 at 0.2, giving {0.008, 0.04, 0.2}. A side with no trial stays 0.
    const std::vector<BracketCase> cases = {
        {"nothing counted", {}, {0.0, 0.0, 0.0}},
        {"one trial: no second-best", {{1.0, 0.5}}, {0.0, 1.0, 0.0}},
        {"second-best below, next above",
         {{1.0, 0.1}, {0.2, 0.6}, {0.04, 0.9}, {0.008, 0.7}, {0.0016, 0.2}},
         {0.008, 0.04, 0.2}},
        {"second-best above, next below",
         {{1.0, 0.1}, {0.2, 0.8}, {0.04, 0.9}, {0.008, 0.7}, {0.0016, 0.2}},
         {0.008, 0.04, 0.2}},
        {"the next on the same side is passed over for one on the other side",
         {{1.0, 0.7}, {0.2, 0.8}, {0.04, 0.9}, {0.008, 0.1}},
         {0.008, 0.04, 0.2}},
        {"rising to the last trial: nothing below the best",
         {{1.0, 0.1}, {0.2, 0.2}, {0.04, 0.3}, {0.008, 0.4}},
         {0.0, 0.008, 0.04}},
        {"falling from the first trial: nothing above the best",
         {{1.0, 0.9}, {0.2, 0.5}, {0.04, 0.3}},
         {0.2, 1.0, 0.0}},
    };
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bracket bracket = find_bracket(c.scan);
        EXPECT_EQ(bracket.lower, c.expected.lower);
        EXPECT_EQ(bracket.best, c.expected.best);
        EXPECT_EQ(bracket.upper, c.expected.upper);
        // 0 marks a missing side, so a bracket is complete only with trials on both sides of the
        // best.
        EXPECT_EQ(bracket.complete(), c.expected.lower != 0.0 && c.expected.upper != 0.0);
    }
}

// --- Golden section ----------------------------------------------------------------------------

struct Probe {
    double lg_alpha;
    GoldenStep step;
};

TEST(GoldenSection, FindsTheMaximumOfASmoothScore) {
    const double peak = -3.3;
    std::vector<Probe> probes;
    // The callback receives ALPHA itself, while the score and the checks work in lg ALPHA, as the
    // search does.
    const double alpha = golden_section({1e-6, 1e-3, 1e-1}, [&](double a, GoldenStep step) {
        probes.push_back({std::log10(a), step});
        return std::exp(-(std::log10(a) - peak) * (std::log10(a) - peak));
    });
    // The loop stops when the interval is below 0.002 (|x1| + |x2|), about 0.013 here.
    EXPECT_NEAR(std::log10(alpha), peak, 0.0135);
    ASSERT_GE(probes.size(), 3u);
    // The first two probes are the start points; every later one is a step of the loop.
    EXPECT_EQ(probes[0].step, GoldenStep::start);
    EXPECT_EQ(probes[1].step, GoldenStep::start);
    for (std::size_t k = 2; k < probes.size(); ++k) EXPECT_NE(probes[k].step, GoldenStep::start);
    // About five decades shrinking by roughly 0.618 a step reach 0.013 in some 13 steps, so 40
    // probes leaves room.
    EXPECT_LT(probes.size(), 40u);
}

TEST(GoldenSection, StartsFromTheMiddleTowardsTheWiderSide) {
    struct StartCase {
        std::string name;
        Bracket bracket;
        double x1;
        double x2;
    };
    // The golden fraction 1 - 0.618..., the share of a side at which the second start point sits.
    const double c = 0.38196602;
    // In lg ALPHA the first bracket is -4, -3, 0: the side above (3) is wider, so x1 stays at -3
    // and x2 = -3 + 0.382 * 3. With equal sides, as in the third case, the lower side is taken.
    const std::vector<StartCase> cases = {
        {"wider above: x1 = b", {1e-4, 1e-3, 1e0}, -3.0, -3.0 + c * 3.0},
        {"wider below: x2 = b", {1e-7, 1e-3, 1e-2}, -3.0 - c * 4.0, -3.0},
        {"equal sides: x2 = b", {1e-5, 1e-3, 1e-1}, -3.0 - c * 2.0, -3.0},
    };
    for (const StartCase& sc : cases) {
        SCOPED_TRACE(sc.name);
        std::vector<double> starts;
        golden_section(sc.bracket, [&](double a, GoldenStep step) {
            if (step == GoldenStep::start) starts.push_back(std::log10(a));
            // A constant score, so only the two start points matter here.
            return 0.5;
        });
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_NEAR(starts[0], sc.x1, 1e-12);
        EXPECT_NEAR(starts[1], sc.x2, 1e-12);
    }
}

TEST(GoldenSection, StopsAfterItsIterationBoundAtALowerBoundOfOne) {
    // A flat score moves the upper bound down towards lg ALPHA = 0: the tolerance
    // 0.002 (|x1| + |x2|) then shrinks with the interval itself and is never reached.
    int evaluations = 0;
    const double alpha = golden_section({1.0, 10.0, 1e4}, [&](double, GoldenStep) {
        ++evaluations;
        return 0.5;
    });
    // Two start probes plus one per loop step, so the count shows the loop ran to its bound.
    EXPECT_EQ(evaluations, 2 + max_golden_iterations);
    EXPECT_NEAR(alpha, 1.0, 1e-12);
}

TEST(GoldenSection, EqualScoresAtTheEndGiveTheUpperPoint) {
    std::vector<double> tried;
    const double alpha = golden_section({1e-5, 1e-3, 1e-1}, [&](double a, GoldenStep) {
        tried.push_back(a);
        return 0.5;
    });
    // Equal scores always move the upper bound down; the answer is the last x2.
    ASSERT_GE(tried.size(), 3u);
    // Each flat step probes a new lower point, so an answer above the last probe shows the upper
    // point of the final pair was returned.
    EXPECT_GT(alpha, tried.back());
}

// --- Whole searches on a sphere --------------------------------------------------------------

class AlphaSearchTest : public LoadedTableTest {
protected:
    void SetUp() override {
        LoadedTableTest::SetUp();
        testing_support::make_sphere_job(job_);
        // Answered before any search runs; each test adds its own ALPHA answer.
        answer("PLOALPH", "No");
    }

    // Runs the search with its console output caught.
    std::string search() {
        // A fresh context on each call; the search leaves its results in job_.state, which the
        // tests read afterwards.
        SolveContext context = job_.context();
        testing::internal::CaptureStdout();
        search_alpha(context);
        return testing::internal::GetCapturedStdout();
    }

    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        // The next find starts one past the last match, so overlapping occurrences are counted
        // too.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    SphereJob job_;
};

const std::string alpha_header = "     Alpha    Discrp  Oscill  Stabil  Sysdev  Positv  Valcen    Total   \n";
const std::string golden_heading = "\n          ***  Golden section search to maximize estimate ***\n";

TEST_F(AlphaSearchTest, PositiveAlphaScansAndRefinesWithoutTheDialogue) {
    answer("ALPHA", "2.0");
    const std::string console = search();
    const SolutionState& state = job_.state;
    EXPECT_FALSE(state.results_dialogue);
    EXPECT_GE(state.highest_alpha, 1e-15);
    // With a positive ALPHA the scan's first ALPHA, three decades above the highest useful one, is
    // the upper end the final results name.
    EXPECT_DOUBLE_EQ(state.scan_top, 1000.0 * state.highest_alpha);
    EXPECT_GT(state.alpha, 0.0);
    EXPECT_LT(state.alpha, state.scan_top);
    // The input-files line of this job is empty, so the title holds only the JOB part with system
    // type 0.
    EXPECT_EQ(state.plot_title, " *** JOB = 0");

    const std::string out = output();
    // Highest ALPHA, AN1, the scan's header, then the golden section with its own header.
    const std::size_t highest = out.find("          Highest ALPHA is found to be ");
    const std::size_t an1 = out.find("  The measure of inconsistency AN1 equals to  ");
    const std::size_t scan = out.find(alpha_header);
    const std::size_t golden = out.find(golden_heading);
    ASSERT_NE(highest, std::string::npos);
    ASSERT_NE(golden, std::string::npos);
    EXPECT_LT(highest, an1);
    EXPECT_LT(an1, scan);
    EXPECT_LT(scan, golden);
    // The golden section writes its own header directly after its heading.
    EXPECT_EQ(out.find(alpha_header, golden), golden + golden_heading.size());
    // One header for the scan and one for the golden section, none more.
    EXPECT_EQ(count(out, alpha_header), 2);
    // Every row: a blank, E11.4, six F8.4 and F9.5.
    const std::size_t first_row = scan + alpha_header.size();
    const std::string row = out.substr(first_row, out.find('\n', first_row) - first_row);
    // 1 + 11 + 48 + 9 = 69 characters.
    EXPECT_EQ(row.size(), 1u + 11u + 6u * 8u + 9u) << row;
    EXPECT_NE(console.find(" Evaluating stabilizer matrix. Please wait ..."), std::string::npos);
    EXPECT_NE(console.find("          Evaluating grid of estimates. Please wait ..."), std::string::npos);
    EXPECT_NE(console.find(" ***  The ALPHA value is found to be "), std::string::npos);
    // With one run no coefficient is sought or written.
    EXPECT_EQ(console.find("Coefficient"), std::string::npos);
}

TEST_F(AlphaSearchTest, NegativeAlphaSkipsTheSearchAndAsksForTheDialogue) {
    answer("ALPHA", "-0.05");
    search();
    const SolutionState& state = job_.state;
    EXPECT_TRUE(state.results_dialogue);
    // -0.05 lies at or below 1e-19, so the dialogue is on and the magnitude is used as ALPHA
    // without a scan.
    EXPECT_DOUBLE_EQ(state.alpha, 0.05);
    EXPECT_DOUBLE_EQ(state.scan_top, state.highest_alpha);
    EXPECT_EQ(output().find(alpha_header), std::string::npos);
}

TEST_F(AlphaSearchTest, AScanWhoseFirstTotalIsZeroKeepsTheFirstAlpha) {
    // A DISCRP estimate that underflows to 0 everywhere, with the other criteria weighing
    // nothing, gives a total of exactly 0 at the first trial.
    job_.vardexp.weight = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    job_.vardexp.ideal[numerics::discrp] = 1e3;
    job_.vardexp.sigma[numerics::discrp] = 1e-3;
    answer("ALPHA", "1.0");
    const std::string console = search();
    // The scan stops at its first trial, so ALPHA stays at the scan's first ALPHA and no golden
    // section follows.
    EXPECT_DOUBLE_EQ(job_.state.alpha, job_.state.scan_top);
    EXPECT_NE(console.find("          Total estimate shows no maximum within the expected range"), std::string::npos);
    const std::string out = output();
    // The scan's header and its one row, then the header alone.
    EXPECT_EQ(count(out, alpha_header), 2);
    EXPECT_EQ(out.find(golden_heading), std::string::npos);
}

TEST_F(AlphaSearchTest, TheMenusNewSearchRefinesAroundTheCurrentAlpha) {
    answer("ALPHA", "-0.05");
    search();
    // A new context over the same job, so the refinement starts from the ALPHA of 0.05 left in the
    // state.
    SolveContext context = job_.context();
    testing::internal::CaptureStdout();
    refine_alpha(context);
    testing::internal::GetCapturedStdout();
    const std::string out = output();
    // No heading after a scan, only the header and the loop's rows.
    EXPECT_EQ(out.find(golden_heading), std::string::npos);
    EXPECT_EQ(count(out, alpha_header), 1);
    // Bounds of four decades either side of the starting 0.05.
    EXPECT_GE(job_.state.alpha, 0.05 * 1e-4);
    EXPECT_LE(job_.state.alpha, 0.05 * 1e4);
}

// --- Two runs ------------------------------------------------------------------------------------

class TwoRunSearchTest : public AlphaSearchTest {
protected:
    void SetUp() override {
        // Calls the base set-up directly, so the sphere job of AlphaSearchTest is never made and
        // the curve below is the only one.
        LoadedTableTest::SetUp();
        answer("PLOALPH", "No");
        answer("ALPHA", "-0.01");
        // Run 2 overlaps the end of run 1 and goes on at a third of the intensity; both have a
        // floor of errors, as a background gives.
        std::mt19937 generator(7);
        const auto sphere = [](double s) { return testing_support::sphere_intensity(40.0, s); };
        const double floor = 1e-5 * testing_support::sphere_intensity(40.0, 0.0);
        testing_support::append_run(job_.curve, sphere, 0.004, 0.004, 50, 0.01, 1.0, generator, floor);
        // n1 is the count of run 1's points, 50, where run 2 begins.
        job_.curve.n1 = job_.curve.size();
        testing_support::append_run(job_.curve, sphere, 0.1, 0.004, 76, 0.01, 1.0 / 3.0, generator, floor);
        testing_support::define_sphere_problem(job_, 0.0, 80.0, 41);
        // Kept so the tests can show the coefficient is applied to the curve in place.
        second_run_before_ = job_.curve.intensity.back();
    }

    double second_run_before_ = 0.0;
};

TEST_F(TwoRunSearchTest, TheFoundCoefficientScalesTheSecondRun) {
    answer("COEF", "0");
    const std::string console = search();
    const SolutionState& state = job_.state;
    // Run 2 was built at a third of the intensity, so the found factor is near 3.
    EXPECT_NEAR(state.coef_found, 3.0, 0.1);
    EXPECT_DOUBLE_EQ(state.coef, state.coef_found);
    EXPECT_DOUBLE_EQ(job_.curve.intensity.back(), second_run_before_ * state.coef);
    // The found value, written "(F8.4)", is what a blank answer would take.
    std::string offered(8, ' ');
    util::write_record(offered, "(F8.4)", {state.coef_found});
    // The COEF entry's default text offers the found value, so a blank answer takes it.
    EXPECT_EQ(table_entry("COEF").default_text.substr(0, 8), offered);
    EXPECT_NE(console.find(" Evaluating scaling coefficient. Please wait ... "), std::string::npos);
    EXPECT_NE(console.find(" Coefficient for the second run is found to be"), std::string::npos);
    const std::string out = output();
    const std::size_t found = out.find(" Coefficient for the second run is found to be");
    const std::size_t taken = out.find("\n The value  ");
    ASSERT_NE(found, std::string::npos);
    // The found value is written before the record of the value taken.
    EXPECT_LT(found, taken);
    // The solver's s range spans both runs.
    EXPECT_NEAR(state.srange, (job_.curve.s[49] - job_.curve.s[0]) + (job_.curve.s.back() - job_.curve.s[50]), 1e-15);
}

TEST_F(TwoRunSearchTest, ANonzeroAnswerReplacesTheCoefficient) {
    answer("COEF", "2.5");
    search();
    EXPECT_DOUBLE_EQ(job_.state.coef, 2.5);
    EXPECT_DOUBLE_EQ(job_.curve.intensity.back(), second_run_before_ * 2.5);
    // A nonzero answer is taken as given and written in exponent form.
    EXPECT_NE(output().find("\n The value   0.250E+01  is taken\n\n"), std::string::npos);
}

}  // namespace
}  // namespace vard
