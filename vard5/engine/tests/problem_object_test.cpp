/*
 * Runs vard_data through its lifecycle. set_up builds a sphere problem with the testing helpers,
 * run solves it, and expect_kernel_matrix rebuilds each element of the dataset's kernel matrix
 * from the system's lookup. release empties the system, datasets, vectors and matrices but keeps
 * the scalars. It may be called twice, on a fresh object or on one never run, and the same object
 * can be set up and run again afterwards. free_point_count and first_free_point follow the two
 * forced-zero flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sphere_problem.hpp"
#include "vard5/run_status.hpp"
#include "vard5/vard_data.hpp"

namespace vard5 {
namespace {

using testing_support::add_dataset;
using testing_support::set_up_problem;
using testing_support::sphere_settings;
using testing_support::task_sphere_curve;

// One noisy sphere dataset, point collimation, system type 0 and a given alpha.
void set_up(vard_data& problem, bool force_ends) {
    sphere_settings settings;
    settings.rmax = 80.0;
    settings.nr = 41;
    settings.force_ends = force_ends;
    settings.alpha = 0.5;
    set_up_problem(problem, settings);
    add_dataset(problem, task_sphere_curve());
}

// K(s_j, r_i) = K(s_j r_i) dr (power 0) on the free r points, the free ends halved.
void expect_kernel_matrix(const vard_data& problem) {
    const vard_dataset& dataset = problem.datasets[0];
    // A forced zero at rmin drops the first r point from the columns. With nr = 41 and both ends
    // forced there are 39 columns, taken from r[1] to r[39].
    const int first = problem.force_zero_rmin ? 1 : 0;
    const int columns = problem.nr - first - (problem.force_zero_rmax ? 1 : 0);
    // The test expects the dataset to hold 100 s points.
    ASSERT_EQ(dataset.kernel_matrix.rows(), 100);
    ASSERT_EQ(dataset.kernel_matrix.cols(), columns);
    for (int j = 0; j < 100; ++j) {
        const double s = dataset.s[static_cast<std::size_t>(j)];
        for (int i = 0; i < columns; ++i) {
            const double r = problem.r[static_cast<std::size_t>(i + first)];
            // This is the trapezoid rule in r: each column carries the kernel at s r times the
            // step dr.
            double expected = problem.system->kernel_lookup(s * r) * problem.dr;
            // Only a free end column gets the half trapezoid weight. A forced end is not a column
            // at all, so nothing is halved there.
            if (i == 0 && !problem.force_zero_rmin) expected *= 0.5;
            if (i == columns - 1 && !problem.force_zero_rmax) expected *= 0.5;
            EXPECT_DOUBLE_EQ(dataset.kernel_matrix(j, i), expected) << j << ", " << i;
        }
    }
}

TEST(ProblemObject, BuildsItsKernelMatrixSolvesAndReleasesTwiceThenServesAgain) {
    vard_data problem;
    // The same object is reused for the second pass, so that pass also shows that a released
    // object can be set up and run again.
    for (const bool force_ends : {true, false}) {
        set_up(problem, force_ends);
        ASSERT_EQ(problem.run(), ok);
        expect_kernel_matrix(problem);
        EXPECT_EQ(problem.current_alpha, 0.5);
        // The problem's own matrix has 41 - 2 = 39 free columns with both ends forced, and all 41
        // without.
        EXPECT_EQ(problem.kernel_matrix.cols(), force_ends ? 39 : 41);
        if (force_ends) {
            EXPECT_EQ(problem.p.front(), 0.0);
            EXPECT_EQ(problem.p.back(), 0.0);
        }
        EXPECT_TRUE(std::isfinite(problem.rg_real));
        const double rg = problem.rg_real;

        problem.release();
        problem.release();
        EXPECT_FALSE(problem.system);
        EXPECT_TRUE(problem.datasets.empty());
        for (const std::vector<double>* v : {&problem.r, &problem.p, &problem.s, &problem.j_exp,
                                             &problem.weights, &problem.i_reg}) {
            EXPECT_TRUE(v->empty());
        }
        EXPECT_EQ(problem.kernel_matrix.size(), 0);
        EXPECT_EQ(problem.weighted_kernel_matrix.size(), 0);
        // The scalars stay.
        EXPECT_EQ(problem.nr, 41);
        EXPECT_EQ(problem.rg_real, rg);
        EXPECT_EQ(problem.current_alpha, 0.5);
    }
}

TEST(ProblemObject, ReleaseOfAFreshObjectDoesNothing) {
    vard_data problem;
    problem.release();
    problem.release();
    EXPECT_FALSE(problem.system);
    // A fresh object starts with nr = 0.
    EXPECT_EQ(problem.nr, 0);
}

TEST(ProblemObject, AnObjectSetUpButNeverRunIsReleased) {
    vard_data problem;
    set_up(problem, true);
    problem.release();
    EXPECT_FALSE(problem.system);
    EXPECT_TRUE(problem.datasets.empty());
}

TEST(ProblemObject, FreePointsAndTheFirstFreeOne) {
    vard_data problem;
    problem.nr = 10;
    // With nr = 10 and no forced ends, all 10 points are free and the first one is index 0.
    EXPECT_EQ(problem.free_point_count(), 10);
    EXPECT_EQ(problem.first_free_point(), 0);
    problem.force_zero_rmin = true;
    // Forcing rmin frees 9 points, starting at index 1. Forcing rmax as well leaves 8.
    EXPECT_EQ(problem.free_point_count(), 9);
    EXPECT_EQ(problem.first_free_point(), 1);
    problem.force_zero_rmax = true;
    EXPECT_EQ(problem.free_point_count(), 8);
}

}  // namespace
}  // namespace vard5
