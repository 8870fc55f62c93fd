#include "error_estimate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "alpha_search.hpp"
#include "numerics/noise.hpp"
#include "support/loaded_table.hpp"
#include "support/solution_problem.hpp"

// The Monte-Carlo error estimate: its seed, the noise starts drawn from it, and the errors of
// a noisy sphere's solution.

namespace vard {
namespace {

using testing_support::LoadedTableTest;
using testing_support::SphereJob;

TEST(MonteCarloSeed, MinutesAndSecondsOfTheStamp) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"  05-Mar-2013   09:05:07", 507},
        {"  05-Mar-2013   23:59:59", 5959},
        {"  05-Mar-2013   09:00:00", 0},
        // The batch form's platform text: a blank and the year's digits at the same places.
        {"Sun Dec 13 09:00:06 2026", 226},
        {"  05-Mar-2013   09:0", 0},        // too short: blanks
        {"  05-Mar-2013   09:-5:07", 0},    // not digits
        {"", 0},
    };
    for (const auto& [stamp, seed] : cases) EXPECT_EQ(monte_carlo_seed(stamp), seed) << "[" << stamp << "]";
}

TEST(NextNoiseStart, ALinearCongruentialSequenceOfSkipCounts) {
    int seed = 0;
    EXPECT_EQ(next_noise_start(seed), -1267);
    EXPECT_EQ(seed, 1283);
    EXPECT_EQ(next_noise_start(seed), (-6000 * ((106 * 1283 + 1283) % 6075)) / 6075);
    // Over the whole period every start lies in -5999..0 and the seeds do not repeat early.
    std::set<int> seen;
    seed = 5959;
    for (int k = 0; k < 6075; ++k) {
        const int start = next_noise_start(seed);
        EXPECT_GE(start, -5999);
        EXPECT_LE(start, 0);
        seen.insert(seed);
    }
    EXPECT_EQ(seen.size(), 6075u);
}

// The bound of errors_certainly_finite counts on every deviate a copy can draw being a number
// of magnitude at most 38.6: true for every skip count the seeds give (0..5999) over the most
// points a prepared curve can have (512), the draws of a shorter curve being the first of these.
TEST(MonteCarloNoise, EveryDeviateACopyCanDrawIsANumberWithinTheBound) {
    const std::vector<double> ones(512, 1.0);
    std::vector<double> noisy(ones.size());
    double largest = 0.0;
    for (int skip = 0; skip < 6000; ++skip) {
        numerics::random(ones, noisy, ones, -skip);
        for (const double value : noisy) {
            ASSERT_TRUE(std::isfinite(value)) << "skip " << skip;
            largest = std::max(largest, std::abs(value - 1.0));
        }
    }
    EXPECT_LE(largest, 38.6);
}

class ErrorEstimateTest : public LoadedTableTest {
protected:
    void SetUp() override {
        LoadedTableTest::SetUp();
        testing_support::make_sphere_job(job_);
        answer("PLOALPH", "No");
        answer("ALPHA", "2.0");
        answer("EVAERR", "Yes");
        answer("PLOERR", "No");
        SolveContext context = job_.context();
        testing::internal::CaptureStdout();
        search_alpha(context);
        settle_solution(context);
        testing::internal::GetCapturedStdout();
    }

    std::string estimate(std::string_view stamp) {
        SolveContext context = job_.context();
        testing::internal::CaptureStdout();
        estimate_errors(context, stamp);
        return testing::internal::GetCapturedStdout();
    }

    SphereJob job_;
};

constexpr std::string_view stamp = "  14-Dec-2026   10:31:07";

TEST_F(ErrorEstimateTest, ErrorsOfTheSphereDistributionAndItsRadius) {
    const std::vector<double> p = job_.state.p;
    const std::string console = estimate(stamp);
    const SolutionState& state = job_.state;
    EXPECT_EQ(state.p, p);
    ASSERT_EQ(state.p_error.size(), p.size());
    // p(0) = p(RMAX) = 0 are imposed, so their errors are 0; inside they are positive and small
    // beside the largest value of the distribution.
    EXPECT_EQ(state.p_error.front(), 0.0);
    EXPECT_EQ(state.p_error.back(), 0.0);
    double largest = 0.0;
    for (const double value : p) largest = std::max(largest, value * job_.problem.imax);
    for (std::size_t j = 1; j + 1 < p.size(); ++j) {
        EXPECT_GT(state.p_error[j], 0.0) << j;
        EXPECT_LT(state.p_error[j], 0.05 * largest) << j;
    }
    EXPECT_GT(state.rg_error, 0.0);
    EXPECT_LT(state.rg_error, 0.01 * state.rg_real);
    EXPECT_GT(state.i0_error, 0.0);
    EXPECT_LT(state.i0_error, 0.01 * state.i0_real);
    EXPECT_EQ(console, " Monte-Carlo simulations. Please wait...\n\n");
}

TEST_F(ErrorEstimateTest, TheSameStampGivesTheSameErrorsAnotherStampOthers) {
    estimate(stamp);
    const std::vector<double> first = job_.state.p_error;
    const double rg_error = job_.state.rg_error;
    estimate(stamp);
    EXPECT_EQ(job_.state.p_error, first);
    EXPECT_EQ(job_.state.rg_error, rg_error);
    estimate("  14-Dec-2026   10:31:08");
    EXPECT_NE(job_.state.p_error, first);
}

TEST_F(ErrorEstimateTest, DeclinedEstimateLeavesTheErrorsZeroAndSaysNothing) {
    answer("EVAERR", "no");
    EXPECT_EQ(estimate(stamp), "");
    EXPECT_EQ(job_.state.p_error, std::vector<double>(job_.problem.r.size(), 0.0));
    EXPECT_EQ(job_.state.rg_error, 0.0);
    EXPECT_EQ(job_.state.i0_error, 0.0);
}

TEST_F(ErrorEstimateTest, AFormFactorDistributionHasNoRadiusError) {
    job_.problem.job = form_factor_polydisperse;
    job_.state.rg_real = 0.0;
    job_.state.i0_real = 0.0;
    estimate(stamp);
    EXPECT_GT(job_.state.p_error[job_.problem.r.size() / 2], 0.0);
    EXPECT_EQ(job_.state.rg_error, 0.0);
    EXPECT_EQ(job_.state.i0_error, 0.0);
}

TEST_F(ErrorEstimateTest, OrdinaryDataGiveErrorsThatAreCertainlyFinite) {
    EXPECT_TRUE(errors_certainly_finite(job_.context()));
    estimate(stamp);
    for (const double error : job_.state.p_error) EXPECT_TRUE(std::isfinite(error));
}

// Intensities near the end of the doubles: the bound cannot promise finite errors, so that a
// batch call solves the copies.
TEST_F(ErrorEstimateTest, DataNearTheEndOfTheDoublesGiveNoPromise) {
    job_.problem.imax = 1e300;
    EXPECT_FALSE(errors_certainly_finite(job_.context()));
    job_.problem.imax = 1e200;
    EXPECT_FALSE(errors_certainly_finite(job_.context()));
}

TEST_F(ErrorEstimateTest, FreeEndsGetErrorsOfTheirOwn) {
    // With both ends free the end knots are solved, and so simulated.
    SphereJob free_job;
    free_job.zero = {1, 1};
    std::mt19937 generator(3);
    testing_support::append_run(free_job.curve, [](double s) { return testing_support::sphere_intensity(40.0, s); },
                                0.004, 0.004, 100, 0.01, 1.0, generator);
    free_job.curve.n1 = free_job.curve.size();
    testing_support::define_sphere_problem(free_job, 0.0, 80.0, 41);
    SolveContext context = free_job.context();
    testing::internal::CaptureStdout();
    search_alpha(context);
    settle_solution(context);
    estimate_errors(context, stamp);
    testing::internal::GetCapturedStdout();
    EXPECT_GT(free_job.state.p_error.front(), 0.0);
    EXPECT_GT(free_job.state.p_error.back(), 0.0);
}

}  // namespace
}  // namespace vard
