/*
 * Tests merge_datasets, which gathers the datasets' points into the problem's own arrays.
 * tagged_dataset makes every value a fixed multiple of its s. That lets
 * expect_points_keep_their_values check that intensity, errors, weights, weighted data and both
 * kernel rows followed their point through any reordering. set_grid leaves two free r columns, the
 * width of the tagged kernel rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pipeline_steps.hpp"

namespace vard5 {
namespace {

// A weighted dataset whose every array tells the point it belongs to: intensity 10 s,
// errors 100 s, weights 1000 s, weighted data 10000 s, kernel rows (s, 2 s) and (3 s, 4 s).
vard_dataset tagged_dataset(std::vector<double> s) {
    vard_dataset d;
    const auto n = static_cast<Eigen::Index>(s.size());
    d.point_count = static_cast<int>(n);
    d.kernel_matrix.resize(n, 2);
    d.weighted_kernel_matrix.resize(n, 2);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double x = s[static_cast<std::size_t>(i)];
        d.intensity.push_back(10 * x);
        d.errors.push_back(100 * x);
        d.weights.push_back(1000 * x);
        d.weighted_data.push_back(10000 * x);
        d.kernel_matrix.row(i) << x, 2 * x;
        d.weighted_kernel_matrix.row(i) << 3 * x, 4 * x;
    }
    d.s = std::move(s);
    return d;
}

// Two free r points: nr = 4 with both ends forced.
void set_grid(vard_data& problem) {
    problem.nr = 4;
    problem.force_zero_rmin = true;
    problem.force_zero_rmax = true;
}

void expect_points_keep_their_values(const vard_data& problem) {
    // j_exp is compared with the dataset's intensity tag, so the merge must fill j_exp from the
    // intensity.
    for (int i = 0; i < problem.point_count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double x = problem.s[k];
        EXPECT_DOUBLE_EQ(problem.j_exp[k], 10 * x);
        EXPECT_DOUBLE_EQ(problem.errors[k], 100 * x);
        EXPECT_DOUBLE_EQ(problem.weights[k], 1000 * x);
        EXPECT_DOUBLE_EQ(problem.weighted_data[k], 10000 * x);
        EXPECT_DOUBLE_EQ(problem.kernel_matrix(i, 0), x);
        EXPECT_DOUBLE_EQ(problem.kernel_matrix(i, 1), 2 * x);
        EXPECT_DOUBLE_EQ(problem.weighted_kernel_matrix(i, 0), 3 * x);
        EXPECT_DOUBLE_EQ(problem.weighted_kernel_matrix(i, 1), 4 * x);
    }
}

TEST(MergeDatasets, OneDatasetIsCopiedInItsOwnOrder) {
    vard_data problem;
    set_grid(problem);
    problem.datasets.push_back(tagged_dataset({0.3, 0.1, 0.2}));
    merge_datasets(problem);
    EXPECT_EQ(problem.point_count, 3);
    // A single dataset is not sorted: 0.3, 0.1, 0.2 keep their order.
    EXPECT_EQ(problem.s, (std::vector<double>{0.3, 0.1, 0.2}));
    // j_reg is sized to the merged point count as well.
    EXPECT_EQ(problem.j_reg.size(), 3u);
    expect_points_keep_their_values(problem);
    // The dataset keeps its own arrays.
    EXPECT_EQ(problem.datasets[0].s.size(), 3u);
}

TEST(MergeDatasets, InterleavedDatasetsAreOrderedWithEveryArrayFollowingItsPoint) {
    vard_data problem;
    set_grid(problem);
    problem.datasets.push_back(tagged_dataset({0.1, 0.3, 0.5, 0.7}));
    problem.datasets.push_back(tagged_dataset({0.2, 0.4, 0.6}));
    merge_datasets(problem);
    EXPECT_EQ(problem.point_count, 7);
    // Two datasets are merged by increasing s.
    EXPECT_EQ(problem.s, (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}));
    expect_points_keep_their_values(problem);
}

TEST(MergeDatasets, PointsOfEqualSBothStayNextToEachOther) {
    vard_data problem;
    set_grid(problem);
    problem.datasets.push_back(tagged_dataset({0.1, 0.2, 0.3}));
    problem.datasets.push_back(tagged_dataset({0.3, 0.4}));
    merge_datasets(problem);
    // Both equal values remain; their tags are equal too, so which dataset's 0.3 comes first is
    // not tested.
    EXPECT_EQ(problem.s, (std::vector<double>{0.1, 0.2, 0.3, 0.3, 0.4}));
    expect_points_keep_their_values(problem);
}

TEST(MergeDatasets, NoDatasetGivesEmptyArraysOfTheFreeColumns) {
    vard_data problem;
    set_grid(problem);
    // A stale count of 9 must be reset to 0.
    problem.point_count = 9;
    merge_datasets(problem);
    EXPECT_EQ(problem.point_count, 0);
    EXPECT_TRUE(problem.s.empty());
    EXPECT_EQ(problem.kernel_matrix.rows(), 0);
    // Zero rows but two columns, the free columns of the grid.
    EXPECT_EQ(problem.kernel_matrix.cols(), 2);
    EXPECT_EQ(problem.weighted_kernel_matrix.cols(), 2);
}

}  // namespace
}  // namespace vard5
