/*
 * Runs the whole vard_data pipeline on a noisy sphere of radius 40 and checks what it produces
 * against the exact sphere. It also checks seeded repeatability, a given alpha, the merging of two
 * datasets, hook order, aborts, memory failure and a table of refused set-ups. Every test builds
 * its problem the same way: set_up_problem with task_settings, then add_dataset, then run. The
 * status run returns is compared with the run_status values. Problems that ran or were refused are
 * released, some of them twice, so a repeated release is exercised too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "numerics/numerical_helpers.hpp"
#include "scripted_setup.hpp"
#include "sphere_problem.hpp"
#include "vard5/run_status.hpp"
#include "vard5/vard_data.hpp"

namespace vard5 {
namespace {

using testing_support::add_dataset;
using testing_support::curve;
using testing_support::noisy_sphere_curve;
using testing_support::set_up_problem;
using testing_support::sphere_distribution;
using testing_support::sphere_settings;
using testing_support::task_sphere_curve;

// Radius of gyration of a uniform solid sphere, sqrt(3/5) times its radius. Both Rg estimates are
// held to it.
const double sphere_rg = std::sqrt(3.0 / 5.0) * 40.0;  // 30.98

// The task's set-up: radius 40, both ends forced, rmax 80, alpha searched, and as many r
// points as the modular front end takes for 100 points (8 sqrt(100)).
sphere_settings task_settings(bool error_estimate) {
    sphere_settings settings;
    settings.rmax = 80.0;
    settings.nr = 80;
    // With the estimate on, the run fills p_error, rg_real_error and i0_real_error. The tests that
    // pass false check that these are left alone.
    settings.error_estimate = error_estimate;
    return settings;
}

// ||p - c p_exact|| / ||c p_exact||, c giving both the same integral (the same I(0)).
double relative_l2_to_sphere(const vard_data& problem) {
    std::vector<double> exact;
    for (double r : problem.r) exact.push_back(sphere_distribution(r, 40.0));
    // c rescales the exact sphere so that its trapezoid integral over r equals that of the fitted
    // p. The norm then measures the shape of p only, whatever absolute scale the intensities gave
    // it.
    const double c = numerics::trap(problem.r, problem.p) / numerics::trap(problem.r, exact);
    double difference = 0.0;
    double norm = 0.0;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        difference += (problem.p[i] - c * exact[i]) * (problem.p[i] - c * exact[i]);
        // The norm is taken from the rescaled exact curve, so the result is relative to the sphere
        // rather than to p.
        norm += c * exact[i] * c * exact[i];
    }
    // A result of 0.05 means the misfit is 5% of the rescaled sphere's norm, which is the bound
    // the first test allows.
    return std::sqrt(difference / norm);
}

TEST(RunPipeline, TheNoisySphereGivesItsRadiusOfGyrationAndDistribution) {
    vard_data problem;
    set_up_problem(problem, task_settings(true));
    add_dataset(problem, task_sphere_curve());
    ASSERT_EQ(problem.run(), ok);

    // Real-space Rg must lie within 1% of the sphere's value, and the reciprocal-space one within
    // 2%.
    EXPECT_NEAR(problem.rg_real / sphere_rg, 1.0, 0.01) << "real-space Rg " << problem.rg_real;
    EXPECT_NEAR(problem.rg_reciprocal / sphere_rg, 1.0, 0.02)
        << "reciprocal-space Rg " << problem.rg_reciprocal;
    EXPECT_LT(relative_l2_to_sphere(problem), 0.05);
    EXPECT_GT(problem.current_alpha, 0.0);
    EXPECT_GT(problem.criteria.total_estimate(), 0.0);

    // Both ends are forced, so p and its Monte Carlo errors must be exactly zero there. Every
    // inner point must get a positive error.
    const std::size_t last = problem.p.size() - 1;
    EXPECT_EQ(problem.p[0], 0.0);
    EXPECT_EQ(problem.p[last], 0.0);
    EXPECT_EQ(problem.p_error[0], 0.0);
    EXPECT_EQ(problem.p_error[last], 0.0);
    for (std::size_t i = 1; i < last; ++i) EXPECT_GT(problem.p_error[i], 0.0) << "r point " << i;
    EXPECT_GT(problem.rg_real_error, 0.0);
    EXPECT_GT(problem.i0_real_error, 0.0);

    // Results are absolute: the fit follows the measured intensities, I(0) near 1000.
    EXPECT_NEAR(problem.j_exp[0], problem.datasets[0].intensity[0] * problem.system->norm, 1e-9);
    EXPECT_NEAR(problem.i0_real / 1000.0, 1.0, 0.02);
    EXPECT_NEAR(problem.i0_reciprocal / 1000.0, 1.0, 0.02);
    // One regularised intensity per measured point of the 100-point curve.
    EXPECT_EQ(problem.i_reg.size(), 100u);
    // s1 = 0.004 is one step from 0: no grid below it.
    EXPECT_TRUE(problem.s_low.empty());

    // Printed for a reader of the test log only; nothing here is asserted.
    std::cout << "[ figures  ] Rg real " << problem.rg_real << " +- " << problem.rg_real_error
              << ", Rg reciprocal " << problem.rg_reciprocal << ", I(0) " << problem.i0_real
              << ", alpha " << problem.current_alpha << ", total "
              << problem.criteria.total_estimate() << ", p(r) L2 " << relative_l2_to_sphere(problem)
              << "\n";
}

TEST(RunPipeline, EqualSeedsGiveIdenticalRunsErrorEstimateIncluded) {
    vard_data first;
    set_up_problem(first, task_settings(true));
    add_dataset(first, task_sphere_curve());
    ASSERT_EQ(first.run(), ok);
    vard_data second;
    set_up_problem(second, task_settings(true));
    add_dataset(second, task_sphere_curve());
    ASSERT_EQ(second.run(), ok);

    // The two runs use the same settings and the default seed, so the results are compared exactly
    // with EXPECT_EQ, not within a tolerance. This includes the random error estimate.
    EXPECT_EQ(first.current_alpha, second.current_alpha);
    EXPECT_EQ(first.p, second.p);
    EXPECT_EQ(first.p_error, second.p_error);
    EXPECT_EQ(first.rg_real_error, second.rg_real_error);
    EXPECT_EQ(first.i0_real_error, second.i0_real_error);
    EXPECT_EQ(first.i_reg, second.i_reg);
    EXPECT_EQ(first.criteria.total_estimate(), second.criteria.total_estimate());

    // Another seed changes only the error estimate.
    vard_data third;
    set_up_problem(third, task_settings(true));
    add_dataset(third, task_sphere_curve());
    third.initial_seed = 12345;
    ASSERT_EQ(third.run(), ok);
    // p must match the first run exactly, while p_error must differ, since only the noise draws
    // depend on initial_seed.
    EXPECT_EQ(first.p, third.p);
    EXPECT_NE(first.p_error, third.p_error);
}

// Errors left by a former run, even unusable ones, neither change nor fail this run.
TEST(RunPipeline, WithoutTheErrorEstimateTheErrorsStayAsTheyWere) {
    vard_data problem;
    set_up_problem(problem, task_settings(false));
    add_dataset(problem, task_sphere_curve());
    // Values planted before the run: 7.5, and a NaN that no later arithmetic could use.
    problem.rg_real_error = 7.5;
    problem.i0_real_error = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(problem.run(), ok);
    for (double e : problem.p_error) EXPECT_EQ(e, 0.0);
    EXPECT_EQ(problem.rg_real_error, 7.5);
    // NaN never compares equal to itself, so isnan is the only way to see that it came back
    // unchanged.
    EXPECT_TRUE(std::isnan(problem.i0_real_error));
}

// Zero errors mean zero noise: every trial solves the stored data again.
TEST(RunPipeline, ZeroErrorsGiveZeroMonteCarloErrors) {
    vard_data problem;
    set_up_problem(problem, task_settings(true));
    curve c = task_sphere_curve();
    // Every error is set to zero, so each Monte Carlo trial sees the stored intensities unchanged.
    c.errors.assign(c.errors.size(), 0.0);
    add_dataset(problem, c);
    ASSERT_EQ(problem.run(), ok);
    // The spread of identical trials must be exactly zero, not merely small.
    for (double e : problem.p_error) EXPECT_EQ(e, 0.0);
    EXPECT_EQ(problem.rg_real_error, 0.0);
    EXPECT_EQ(problem.i0_real_error, 0.0);
}

TEST(RunPipeline, AGivenAlphaIsUsedUnchangedWhateverItsSign) {
    // A positive alpha and a tiny negative one. Each must come back in current_alpha exactly as
    // set, and the run must still return ok.
    for (const double alpha : {3.0, -1e-9}) {
        vard_data problem;
        sphere_settings settings = task_settings(false);
        settings.alpha = alpha;
        set_up_problem(problem, settings);
        add_dataset(problem, task_sphere_curve());
        EXPECT_EQ(problem.run(), ok);
        EXPECT_EQ(problem.current_alpha, alpha);
    }
}

TEST(RunPipeline, TwoDatasetsOnTheirOwnScalesMergeOntoTheFirst) {
    vard_data single;
    set_up_problem(single, task_settings(false));
    add_dataset(single, task_sphere_curve());
    ASSERT_EQ(single.run(), ok);

    // The second measures the same sphere at a quarter of the intensity, further out in s.
    vard_data both;
    set_up_problem(both, task_settings(false));
    add_dataset(both, task_sphere_curve());
    add_dataset(both, noisy_sphere_curve(0.102, 0.004, 100, 40.0, 250.0, 0.01, 11));
    ASSERT_EQ(both.run(), ok);

    // The first dataset is the reference and keeps a coefficient of exactly 1. The second,
    // measured at a quarter of the intensity, should get a coefficient near 4, which lifts it back
    // to the first's scale.
    EXPECT_NEAR(both.datasets[1].scaling_coefficient / 4.0, 1.0, 0.01)
        << "coefficient " << both.datasets[1].scaling_coefficient;
    EXPECT_EQ(both.datasets[0].scaling_coefficient, 1.0);
    // 100 points from each curve give 200 merged points, and the merged s must come out ascending.
    EXPECT_EQ(both.point_count, 200);
    EXPECT_TRUE(std::is_sorted(both.s.begin(), both.s.end()));
    // Adding the second curve must not move Rg by more than 1% from the single-dataset run.
    EXPECT_NEAR(both.rg_real / single.rg_real, 1.0, 0.01);
    EXPECT_NEAR(both.rg_real / sphere_rg, 1.0, 0.01);
    std::cout << "[ figures  ] coefficient " << both.datasets[1].scaling_coefficient
              << ", Rg real " << both.rg_real << " (one dataset " << single.rg_real
              << "), Rg reciprocal " << both.rg_reciprocal << "\n";
}

// Records the hooks in the order the run calls them and stops at a chosen kernel row.
class hooked_problem : public vard_data {
public:
    // Names of the hooks in the order the run calls them.
    std::vector<std::string> calls;
    int stop_at_row = 0;  // 0: never
    // Number of check_abort calls so far; one per kernel row, as the test's count of 100 shows.
    int rows = 0;
    void after_prepare() override { calls.push_back("after_prepare"); }
    void before_kernels() override { calls.push_back("before_kernels"); }
    void after_solve() override { calls.push_back("after_solve"); }
    // Pre-increment makes the first call see 1. A stop_at_row of 1 therefore stops at the first
    // row, and 0 is never matched.
    int check_abort(double) override { return ++rows == stop_at_row ? 1 : 0; }
};

TEST(RunPipeline, HooksComeInTheirOrderAndAStopAtTheFirstRowEndsBeforeMerging) {
    hooked_problem problem;
    set_up_problem(problem, task_settings(false));
    add_dataset(problem, task_sphere_curve());
    ASSERT_EQ(problem.run(), ok);
    EXPECT_EQ(problem.calls,
              (std::vector<std::string>{"after_prepare", "before_kernels", "after_solve"}));
    // One check per kernel row: 100 rows for the 100 measured points.
    EXPECT_EQ(problem.rows, 100);

    hooked_problem stopped;
    set_up_problem(stopped, task_settings(false));
    add_dataset(stopped, task_sphere_curve());
    stopped.stop_at_row = 1;
    // Stopping at the first row must skip after_solve. The curve is not merged yet (point_count 0,
    // s empty), but the 80-point r grid already exists and p is all zeros.
    EXPECT_EQ(stopped.run(), aborted);
    EXPECT_EQ(stopped.calls, (std::vector<std::string>{"after_prepare", "before_kernels"}));
    EXPECT_EQ(stopped.point_count, 0);
    EXPECT_TRUE(stopped.s.empty());
    EXPECT_EQ(stopped.r.size(), 80u);
    for (double value : stopped.p) EXPECT_EQ(value, 0.0);
    // Release is called twice; the second call must neither fail nor crash the test.
    stopped.release();
    stopped.release();
}

// A problem whose run asks for memory that cannot be had.
class starved_problem : public vard_data {
public:
    // bad_alloc thrown from a hook. run must turn it into the out_of_memory status rather than let
    // it escape.
    void before_kernels() override { throw std::bad_alloc(); }
};

TEST(RunPipeline, MemoryThatCannotBeHadEndsTheRunWithItsStatus) {
    starved_problem problem;
    set_up_problem(problem, task_settings(false));
    add_dataset(problem, task_sphere_curve());
    EXPECT_EQ(problem.run(), out_of_memory);
    // The status must also have a describing text.
    EXPECT_NE(describe_status(out_of_memory), "");
    problem.release();
}

// A set-up the run cannot serve, made from the task's by one change.
struct refusal_case {
    // Used as the gtest name of the case through the instantiation's name generator.
    std::string name;
    // Applied to a problem already set up from the task, just before run.
    std::function<void(vard_data&)> change;
    // The run_status value run must return for this change.
    int status;
};

// Lets gtest print a failing case by its name rather than by its raw bytes.
void PrintTo(const refusal_case& c, std::ostream* out) { *out << c.name; }

const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// The first dataset's s vector, which most cases edit in place.
std::vector<double>& first_s(vard_data& problem) { return problem.datasets[0].s; }

class RunRefusals : public ::testing::TestWithParam<refusal_case> {};

TEST_P(RunRefusals, GiveTheirStatusAndLeaveTheDataAsTheyWere) {
    const refusal_case& c = GetParam();
    vard_data problem;
    sphere_settings settings = task_settings(true);
    settings.nr = 41;
    set_up_problem(problem, settings);
    add_dataset(problem, task_sphere_curve());
    c.change(problem);
    // Copies of every dataset's intensities, taken after the change and before the run.
    std::vector<std::vector<double>> before;
    for (const vard_dataset& d : problem.datasets) before.push_back(d.intensity);

    EXPECT_EQ(problem.run(), c.status) << describe_status(c.status);
    // These three statuses may be reached after intensities were divided or rescaled, so the
    // unchanged-data check is skipped for them. For every other status, each intensity must equal
    // its copy.
    if (c.status != zero_dataset && c.status != result_not_finite && c.status != setup_unusable) {
        // Refused before anything was divided or rescaled.
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(problem.datasets[k].intensity.size(), before[k].size());
            for (std::size_t i = 0; i < before[k].size(); ++i) {
                // The NaN planted by IntensityNotANumber is unequal to itself, so two NaNs in the
                // same place count as unchanged.
                EXPECT_TRUE(problem.datasets[k].intensity[i] == before[k][i] ||
                            (std::isnan(before[k][i]) && std::isnan(problem.datasets[k].intensity[i])));
            }
        }
    }
    problem.release();
    problem.release();
}

// Two points with intensities 1 and 0.5 and errors of 0.01, at the given s values.
curve two_point_curve(double s1, double s2) {
    return {{s1, s2}, {1.0, 0.5}, {0.01, 0.01}};
}

// Each case makes one change to the task's set-up and names the status run must answer with. The
// last lambda turns each case's name into its gtest name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunRefusals,
    ::testing::Values(
        refusal_case{"NoSystem", [](vard_data& p) { p.system.reset(); }, real_space_range_unusable},
        refusal_case{"RmaxNotAboveRmin", [](vard_data& p) { p.system->rmax = 0.0; },
                     real_space_range_unusable},
        refusal_case{"NegativeRmin", [](vard_data& p) { p.system->rmin = -1.0; },
                     real_space_range_unusable},
        refusal_case{"RmaxNotANumber", [](vard_data& p) { p.system->rmax = nan; },
                     real_space_range_unusable},
        refusal_case{"OneRealSpacePoint", [](vard_data& p) { p.nr = 1; }, too_few_real_space_points},
        refusal_case{"FewerRealSpacePointsThanTheCriteriaNeed", [](vard_data& p) { p.nr = 5; },
                     too_few_real_space_points},
        refusal_case{"NoDataset", [](vard_data& p) { p.datasets.clear(); }, merged_curve_unusable},
        refusal_case{"OnePointDataset",
                     [](vard_data& p) {
                         // A further dataset with a single point, which is too short to use.
                         add_dataset(p, {{0.5}, {1.0}, {0.01}});
                     },
                     dataset_too_short},
        refusal_case{"IntensityNotANumber", [](vard_data& p) { p.datasets[0].intensity[7] = nan; },
                     unusable_data},
        refusal_case{"InfiniteError", [](vard_data& p) { p.datasets[0].errors[9] = infinity; },
                     unusable_data},
        refusal_case{"SNotANumber", [](vard_data& p) { first_s(p)[50] = nan; }, unusable_data},
        refusal_case{"DecreasingS", [](vard_data& p) { std::swap(first_s(p)[10], first_s(p)[11]); },
                     unusable_data},
        refusal_case{"NegativeS", [](vard_data& p) { first_s(p)[0] = -0.001; }, unusable_data},
        refusal_case{"ErrorsShorterThanS", [](vard_data& p) { p.datasets[0].errors.pop_back(); },
                     unusable_data},
        refusal_case{"NoSetup", [](vard_data& p) { p.datasets[0].setup.reset(); }, setup_unusable},
        refusal_case{"EqualFirstS", [](vard_data& p) { first_s(p)[1] = first_s(p)[0]; },
                     merged_curve_unusable},
        // A second dataset's point just above the first s makes the first spacing 1e-12.
        refusal_case{"NearDuplicateFirstS",
                     [](vard_data& p) { add_dataset(p, two_point_curve(0.004 + 1e-12, 0.3)); },
                     merged_curve_unusable},
        refusal_case{"FewerPointsThanFreeRealSpacePoints",
                     [](vard_data& p) {
                         // The first dataset is released before it is dropped. It is replaced by a
                         // 30-point curve, below the 39 free points of a 41-point grid whose two
                         // ends are forced.
                         p.datasets[0].release();
                         p.datasets.clear();
                         add_dataset(p, noisy_sphere_curve(0.004, 0.004, 30, 40.0, 1000.0, 0.01, 3));
                     },
                     merged_curve_unusable},
        // A curve that starts at s = 0 (to single precision) with a first spacing of 1e-10
        // would give the Guinier line a thousand measured points; it has 100.
        refusal_case{"StartAtZeroWithTooFewPoints",
                     [](vard_data& p) {
                         first_s(p)[0] = 1e-7;
                         first_s(p)[1] = 1.001e-7;
                     },
                     merged_curve_unusable},
        refusal_case{"AllZeroIntensities",
                     [](vard_data& p) { p.datasets[0].intensity.assign(100, 0.0); }, no_norm_factor},
        refusal_case{"NegativeIntensities",
                     [](vard_data& p) {
                         // Negating every intensity leaves nothing positive to take a norm factor
                         // from.
                         for (double& i : p.datasets[0].intensity) i = -i;
                     },
                     no_norm_factor},
        refusal_case{"ZeroFurtherDataset",
                     [](vard_data& p) {
                         add_dataset(p, noisy_sphere_curve(0.1, 0.004, 50, 40.0, 0.0, 0.01, 3));
                     },
                     zero_dataset},
        refusal_case{"SetupCannotServe",
                     [](vard_data& p) {
                         // serves is false, so prepare in scripted_setup builds no kernel table
                         // and returns false.
                         p.datasets[0].setup = std::make_unique<testing_support::scripted_setup>(
                             std::make_shared<testing_support::setup_log>(), false);
                     },
                     setup_unusable},
        // s r beyond any kernel table that memory can hold.
        refusal_case{"KernelTableTooLarge", [](vard_data& p) { first_s(p)[99] = 1e300; },
                     setup_unusable},
        refusal_case{"KernelNotANumber",
                     [](vard_data& p) {
                         // not_a_number is true, so every kernel_value is NaN, and the run must
                         // stop on a non-finite result.
                         p.datasets[0].setup = std::make_unique<testing_support::scripted_setup>(
                             std::make_shared<testing_support::setup_log>(), true, true);
                     },
                     result_not_finite}),
    [](const ::testing::TestParamInfo<refusal_case>& info) { return info.param.name; });

TEST(RunPipeline, ASecondRunWithoutAReleaseIsRefusedAndLeavesTheSolution) {
    vard_data problem;
    set_up_problem(problem, task_settings(false));
    add_dataset(problem, task_sphere_curve());
    ASSERT_EQ(problem.run(), ok);
    // Copies of the first run's solution and intensities, to show that the refused second run
    // touches neither.
    const std::vector<double> p = problem.p;
    const std::vector<double> intensity = problem.datasets[0].intensity;
    // A second run without release in between is refused with weighted_twice.
    EXPECT_EQ(problem.run(), weighted_twice);
    EXPECT_EQ(problem.p, p);
    EXPECT_EQ(problem.datasets[0].intensity, intensity);
}

}  // namespace
}  // namespace vard5
