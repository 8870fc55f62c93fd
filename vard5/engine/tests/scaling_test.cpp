/*
 * Tests estimate_scaling_coefficients on its own, using datasets whose kernel matrices and
 * intensities are computed exactly from a sphere's p(r) on ten r points. Each dataset from
 * exact_dataset is divided by its divisor, so a correct estimate finds a coefficient equal to that
 * divisor and multiplies the intensities back to the undivided values. The first dataset is the
 * reference and must never change. set_grid supplies the grid the estimate fits on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pipeline_steps.hpp"
#include "sphere_problem.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {
namespace {

using testing_support::sphere_distribution;

constexpr int columns = 10;
// Columns sit at r = 8, 16, ..., 80, ten of them.
constexpr double dr = 8.0;

// A dataset on s = first + step i whose kernel is sin(s r)/s r dr on r = 8, 16, ..., 80 and
// whose intensities are that kernel applied to a sphere's p(r), divided by `divisor`.
vard_dataset exact_dataset(double first, double step, int count, double divisor) {
    vard_dataset d;
    d.kernel_matrix.resize(count, columns);
    Eigen::VectorXd p(columns);
    for (int i = 0; i < columns; ++i) p(i) = sphere_distribution(dr * (i + 1), 40.0);
    for (int j = 0; j < count; ++j) {
        const double s = first + step * j;
        d.s.push_back(s);
        for (int i = 0; i < columns; ++i) {
            const double x = s * dr * (i + 1);
            // s starts above zero and r at 8, so x is never zero and no 0/0 arises.
            d.kernel_matrix(j, i) = std::sin(x) / x * dr;
        }
    }
    // A divisor of 4 gives intensities a quarter of the exact ones, so the estimate should find 4.
    const Eigen::VectorXd intensity = d.kernel_matrix * p / divisor;
    d.intensity.assign(intensity.begin(), intensity.end());
    // All errors are 1, so every point weighs the same in the fit.
    d.errors.assign(d.s.size(), 1.0);
    d.scaling_coefficient = 1.0;
    d.point_count = count;
    return d;
}

void set_grid(vard_data& problem) {
    // The ten kernel columns plus the two forced-zero ends, 12 points in all.
    problem.nr = columns + 2;
    problem.force_zero_rmin = true;
    problem.force_zero_rmax = true;
}

TEST(ScalingCoefficients, OneDatasetIsLeftAsItIs) {
    vard_data problem;
    set_grid(problem);
    problem.datasets.push_back(exact_dataset(0.004, 0.004, 50, 1.0));
    const std::vector<double> before = problem.datasets[0].intensity;
    EXPECT_EQ(estimate_scaling_coefficients(problem), ok);
    EXPECT_EQ(problem.datasets[0].intensity, before);
    EXPECT_EQ(problem.datasets[0].scaling_coefficient, 1.0);
}

TEST(ScalingCoefficients, AFurtherDatasetOnAShiftedRangeComesBackToTheFirstScale) {
    vard_data problem;
    set_grid(problem);
    problem.datasets.push_back(exact_dataset(0.004, 0.004, 60, 1.0));
    problem.datasets.push_back(exact_dataset(0.1, 0.005, 60, 4.0));
    problem.datasets.push_back(exact_dataset(0.05, 0.003, 40, 0.5));
    const std::vector<double> first = problem.datasets[0].intensity;
    const std::vector<double> errors = problem.datasets[1].errors;
    ASSERT_EQ(estimate_scaling_coefficients(problem), ok);
    EXPECT_NEAR(problem.datasets[1].scaling_coefficient, 4.0, 4e-6);
    EXPECT_NEAR(problem.datasets[2].scaling_coefficient, 0.5, 5e-7);
    EXPECT_EQ(problem.datasets[0].intensity, first);
    EXPECT_EQ(problem.datasets[1].errors, errors);
    // The undivided dataset on the same s. The rescaled second dataset must match it within a
    // millionth of its first intensity.
    const vard_dataset reference = exact_dataset(0.1, 0.005, 60, 1.0);
    for (std::size_t i = 0; i < reference.intensity.size(); ++i) {
        EXPECT_NEAR(problem.datasets[1].intensity[i], reference.intensity[i],
                    1e-6 * std::abs(reference.intensity[0]));
    }
}

class ScaledCopy : public ::testing::TestWithParam<double> {};

// The second dataset is the first times a: the model fits the first exactly, so the second
// comes back as the first, whatever a.
TEST_P(ScaledCopy, EndsEqualToTheFirstDataset) {
    // The second dataset is divided by 1/a, which makes it a times the first.
    const double a = GetParam();
    vard_data problem;
    set_grid(problem);
    problem.datasets.push_back(exact_dataset(0.004, 0.004, 50, 1.0));
    problem.datasets.push_back(exact_dataset(0.004, 0.004, 50, 1.0 / a));
    ASSERT_EQ(estimate_scaling_coefficients(problem), ok);
    // The coefficient must be 1/a: for example 4 for a = 0.25, and 0.001 for a = 1000.
    EXPECT_NEAR(problem.datasets[1].scaling_coefficient * a, 1.0, 1e-7);
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_NEAR(problem.datasets[1].intensity[i], problem.datasets[0].intensity[i],
                    1e-7 * problem.datasets[0].intensity[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaledCopy, ::testing::Values(0.25, 3.0, 1000.0));

TEST(ScalingCoefficients, AFurtherDatasetOfZeroIntensitiesIsRefusedBeforeAnyChange) {
    vard_data problem;
    set_grid(problem);
    problem.datasets.push_back(exact_dataset(0.004, 0.004, 50, 1.0));
    problem.datasets.push_back(exact_dataset(0.1, 0.004, 50, 4.0));
    problem.datasets.push_back(exact_dataset(0.1, 0.004, 50, 4.0));
    // Only the third dataset is zeroed. The check on the second shows that nothing was rescaled
    // before the refusal.
    problem.datasets[2].intensity.assign(50, 0.0);
    const std::vector<double> second = problem.datasets[1].intensity;
    EXPECT_EQ(estimate_scaling_coefficients(problem), zero_dataset);
    EXPECT_EQ(problem.datasets[1].intensity, second);
    EXPECT_EQ(problem.datasets[1].scaling_coefficient, 1.0);
}

}  // namespace
}  // namespace vard5
