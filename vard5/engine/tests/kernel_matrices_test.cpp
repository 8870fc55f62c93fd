/*
 * Tests build_kernel_matrix and build_kernel_matrices on a six-point r grid with dr 0.5.
 * scripted_setup supplies the kernel values, and the problem's check_abort can stop a build at a
 * chosen call. The parameterised test checks which r points get columns and which are halved when
 * either end is forced to zero. The others check a stop part way through, a stop among several
 * datasets, a dataset without points and a rebuild over old matrices.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pipeline_steps.hpp"
#include "scripted_setup.hpp"
#include "numerics/basis_function.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {
namespace {

using testing_support::scripted_setup;
using testing_support::setup_log;

// A problem on r = 0, 0.5, ..., 2.5 (nr = 6) whose check_abort stops at a given call.
class counted_problem : public vard_data {
public:
    int abort_at_call = 0;  // 0: never
    int calls = 0;
    std::vector<double> abort_s;
    // Called once for each row with that row's s, as the recorded values show; returning 1 on the
    // chosen call asks the build to stop.
    int check_abort(double s) override {
        ++calls;
        abort_s.push_back(s);
        return calls == abort_at_call ? 1 : 0;
    }
};

void set_up(counted_problem& problem, int job, bool force_min, bool force_max,
            std::shared_ptr<setup_log> log, std::vector<double> s) {
    ASSERT_TRUE(allocate_system(problem.system, job));
    problem.nr = 6;
    problem.dr = 0.5;
    problem.r = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5};
    problem.force_zero_rmin = force_min;
    problem.force_zero_rmax = force_max;
    vard_dataset dataset;
    dataset.s = std::move(s);
    dataset.setup = std::make_unique<scripted_setup>(std::move(log));
    problem.datasets.push_back(std::move(dataset));
}

struct end_case {
    std::string name;
    bool force_min;
    bool force_max;
    int first_r;      // index of the r point of column 0
    int columns;
    // halve_first and halve_last say whether that end column carries the extra half that a free
    // end gets.
    bool halve_first;
    bool halve_last;
};

void PrintTo(const end_case& c, std::ostream* out) { *out << c.name; }

class KernelMatrixEnds : public ::testing::TestWithParam<end_case> {};

// Every element is kernel_value dr r^m; forced ends have no column, free ends are halved.
TEST_P(KernelMatrixEnds, ColumnsBelongToTheFreePointsAndFreeEndsAreHalved) {
    const end_case& c = GetParam();
    for (const int job : {0, 1}) {  // powers of r 0 and 3
        counted_problem problem;
        set_up(problem, job, c.force_min, c.force_max, std::make_shared<setup_log>(),
               {0.1, 0.2, 0.3});
        int status = ok;
        build_kernel_matrix(problem, problem.datasets[0], status);
        EXPECT_EQ(status, ok);
        const matrix& k = problem.datasets[0].kernel_matrix;
        ASSERT_EQ(k.rows(), 3);
        ASSERT_EQ(k.cols(), c.columns);
        EXPECT_EQ(problem.datasets[0].point_count, 3);
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < c.columns; ++i) {
                const double r = problem.r[static_cast<std::size_t>(c.first_r + i)];
                // dr = 0.5 times r^power; e.g. in BothForced column 0 is r = 0.5, and with job 1
                // its element is value(s, 0.5) · 0.5 · 0.125.
                double expected = scripted_setup::value(problem.datasets[0].s[static_cast<std::size_t>(j)], r) *
                                  0.5 * numerics::integer_power(r, problem.system->power);
                if ((i == 0 && c.halve_first) || (i == c.columns - 1 && c.halve_last)) expected *= 0.5;
                EXPECT_DOUBLE_EQ(k(j, i), expected) << "job " << job << " row " << j << " column " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KernelMatrixEnds,
    ::testing::Values(end_case{"BothForced", true, true, 1, 4, false, false},
                      end_case{"BothFree", false, false, 0, 6, true, true},
                      end_case{"OnlyRminForced", true, false, 1, 5, false, true},
                      end_case{"OnlyRmaxForced", false, true, 0, 5, true, false}),
    [](const ::testing::TestParamInfo<end_case>& info) { return info.param.name; });

TEST(KernelMatrix, AStopAfterRowThreeKeepsTheBuiltRowsHalvedAndTheRestZero) {
    counted_problem problem;
    set_up(problem, 0, false, false, std::make_shared<setup_log>(), {0.1, 0.2, 0.3, 0.4, 0.5});
    // Stop on the third call: rows 0 to 2 are built, rows 3 and 4 stay zero, and check_abort is
    // not called again.
    problem.abort_at_call = 3;
    int status = ok;
    build_kernel_matrix(problem, problem.datasets[0], status);
    EXPECT_EQ(status, aborted);
    EXPECT_EQ(problem.calls, 3);
    EXPECT_EQ(problem.abort_s, (std::vector<double>{0.1, 0.2, 0.3}));
    const matrix& k = problem.datasets[0].kernel_matrix;
    ASSERT_EQ(k.rows(), 5);
    // dr 0.5 times the free-end half: the r = 0 and r = 2.5 columns both carry 0.25.
    EXPECT_DOUBLE_EQ(k(2, 0), scripted_setup::value(0.3, 0.0) * 0.5 * 0.5);
    EXPECT_DOUBLE_EQ(k(2, 5), scripted_setup::value(0.3, 2.5) * 0.5 * 0.5);
    EXPECT_TRUE(k.bottomRows(2).isZero());
    // point_count counts every s, whether its row was built or not.
    EXPECT_EQ(problem.datasets[0].point_count, 5);
}

TEST(KernelMatrix, AllDatasetsAreBuiltAfterAStopAndTheStatusTellsOfIt) {
    counted_problem problem;
    set_up(problem, 0, true, true, std::make_shared<setup_log>(), {0.1, 0.2});
    vard_dataset second;
    second.s = {0.15, 0.25, 0.35};
    second.setup = std::make_unique<scripted_setup>(std::make_shared<setup_log>());
    problem.datasets.push_back(std::move(second));
    problem.abort_at_call = 1;
    EXPECT_EQ(build_kernel_matrices(problem), aborted);
    // One call for the first dataset, which stops, then three for the second, which is built in
    // full; the status still reports the stop.
    EXPECT_EQ(problem.calls, 1 + 3);
    EXPECT_EQ(problem.datasets[1].kernel_matrix.rows(), 3);
    EXPECT_DOUBLE_EQ(problem.datasets[1].kernel_matrix(2, 3),
                     scripted_setup::value(0.35, 2.0) * 0.5);
    problem.abort_at_call = 0;
    // With abort_at_call at 0 no call stops the build, so the same problem now rebuilds with ok.
    EXPECT_EQ(build_kernel_matrices(problem), ok);
}

TEST(KernelMatrix, ADatasetWithoutPointsHasNoRowsAndNeverAsksToStop) {
    counted_problem problem;
    set_up(problem, 0, true, true, std::make_shared<setup_log>(), {});
    int status = ok;
    build_kernel_matrix(problem, problem.datasets[0], status);
    EXPECT_EQ(status, ok);
    EXPECT_EQ(problem.calls, 0);
    EXPECT_EQ(problem.datasets[0].kernel_matrix.rows(), 0);
    // Four columns, nr 6 less the two forced ends, are kept even with no rows.
    EXPECT_EQ(problem.datasets[0].kernel_matrix.cols(), 4);
    EXPECT_EQ(problem.datasets[0].point_count, 0);
}

TEST(KernelMatrix, ARebuildReplacesBothKernelMatricesOfTheDataset) {
    counted_problem problem;
    set_up(problem, 0, true, true, std::make_shared<setup_log>(), {0.1, 0.2});
    problem.datasets[0].weighted_kernel_matrix = matrix::Ones(7, 7);
    problem.datasets[0].kernel_matrix = matrix::Ones(7, 7);
    int status = ok;
    build_kernel_matrix(problem, problem.datasets[0], status);
    EXPECT_EQ(problem.datasets[0].kernel_matrix.rows(), 2);
    // The old weighted matrix is cleared, so it cannot be paired with a kernel of another shape.
    EXPECT_EQ(problem.datasets[0].weighted_kernel_matrix.size(), 0);
}

}  // namespace
}  // namespace vard5
