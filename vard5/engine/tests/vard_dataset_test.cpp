/*
 * Checks how a vard_dataset is weighted and released. prepare_weights turns the spacing of the
 * points and their errors into one weight per point. It fills weighted_data and
 * weighted_kernel_matrix with those weights times the intensities and kernel rows. It refuses
 * short, unordered, non-finite or mismatched input with a status and makes no weights. A second
 * weighting is refused until release empties the dataset, and release frees every array and the
 * setup once while keeping the scalars.
 */
#include "vard5/vard_dataset.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scripted_setup.hpp"
#include "vard5/constants.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {
namespace {

using testing_support::scripted_setup;
using testing_support::setup_log;

// Placed among s or the errors to show how a not-a-number is treated there: refused in s, and
// ignored as an error.
const double nan = std::numeric_limits<double>::quiet_NaN();
// The weight of an end point on an even grid with unit errors: its spacing is half that of an
// interior point, so w^2 = 1/2.
const double half = std::sqrt(0.5);

// A dataset of the given points, intensities 10 + i and a kernel matrix of two columns.
vard_dataset dataset_of(std::vector<double> s, std::vector<double> errors) {
    vard_dataset d;
    // Eigen indices are signed, so the count is converted once for the resize and the row loop.
    const auto n = static_cast<Eigen::Index>(s.size());
    // Intensities start at 10, so every point has a different, non-zero datum and a weight that
    // scales the wrong row shows up.
    for (std::size_t i = 0; i < s.size(); ++i) d.intensity.push_back(10.0 + static_cast<double>(i));
    d.s = std::move(s);
    d.errors = std::move(errors);
    // The two columns differ on every row, so each kernel row can be checked to be scaled by its
    // own point's weight.
    d.kernel_matrix.resize(n, 2);
    for (Eigen::Index i = 0; i < n; ++i) {
        d.kernel_matrix(i, 0) = 1.0 + static_cast<double>(i);
        d.kernel_matrix(i, 1) = -2.0 * static_cast<double>(i);
    }
    return d;
}

struct weight_case {
    std::string name;
    std::vector<double> s;
    std::vector<double> errors;
    std::vector<double> weights;
};

// gtest prints a parameter through PrintTo, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const weight_case& c, std::ostream* out) { *out << c.name; }

class DatasetWeights : public ::testing::TestWithParam<weight_case> {};

// Each weighted datum and kernel entry must equal its point's weight times the unweighted value,
// row for row in the order of s.
TEST_P(DatasetWeights, SpacingAndErrorsGiveTheWeightsOfDataAndKernelRows) {
    const weight_case& c = GetParam();
    vard_dataset d = dataset_of(c.s, c.errors);
    ASSERT_EQ(d.prepare_weights(), ok);
    ASSERT_EQ(d.weights.size(), c.weights.size());
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
        // The expected weights come from the same sqrt values, so only rounding in the division
        // and root is allowed for.
        EXPECT_NEAR(d.weights[i], c.weights[i], 1e-15) << "point " << i;
        EXPECT_DOUBLE_EQ(d.weighted_data[i], d.weights[i] * d.intensity[i]);
        for (Eigen::Index j = 0; j < 2; ++j) {
            const auto row = static_cast<Eigen::Index>(i);
            EXPECT_DOUBLE_EQ(d.weighted_kernel_matrix(row, j), d.weights[i] * d.kernel_matrix(row, j));
        }
    }
    EXPECT_TRUE(d.weighted());
}

// The expected weights follow w = sqrt(spacing / D) / error. An interior point's spacing is s[i+1]
// − s[i−1], an end point's is the gap to its one neighbour, and D = 2(s_last − s_first)/(n − 1).
// On the grid 1..5, D = 2, so the ends get sqrt(1/2) and the others 1. An error that is 0, at
// zero_threshold or not a number makes every point use its spacing alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatasetWeights,
    ::testing::Values(
        weight_case{"EvenGridUnitErrors", {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, {half, 1, 1, 1, half}},
        weight_case{"TwoPoints", {0.1, 0.3}, {1, 1}, {half, half}},
        weight_case{"ErrorsDivide", {1, 2, 3}, {2, 4, 0.5}, {half / 2, 0.25, half / 0.5}},
        // D = 2 (3 - 0) / 2 = 3: w^2 = 1/3, 3/3, 2/3.
        weight_case{"UnevenGrid", {0, 1, 3}, {1, 1, 1}, {std::sqrt(1 / 3.0), 1, std::sqrt(2 / 3.0)}},
        // One unusable error leaves every point weighted by its spacing alone.
        weight_case{"OneZeroError", {1, 2, 3, 4}, {2, 2, 0, 2}, {half, 1, 1, half}},
        weight_case{"ErrorAtTheZeroThreshold", {1, 2, 3}, {2, zero_threshold, 2}, {half, 1, half}},
        weight_case{"ErrorNotANumber", {1, 2, 3}, {2, nan, 2}, {half, 1, half}},
        // Repeated s are allowed: D = 1, and the middle of three equal s gets weight 0.
        weight_case{"RepeatedPoint", {0, 1, 1, 1, 2}, {1, 1, 1, 1, 1}, {1, 1, 0, 1, 1}}),
    [](const ::testing::TestParamInfo<weight_case>& info) { return info.param.name; });

struct refusal_case {
    std::string name;
    std::vector<double> s;
    int status;
};

void PrintTo(const refusal_case& c, std::ostream* out) { *out << c.name; }

class DatasetWeightRefusals : public ::testing::TestWithParam<refusal_case> {};

// Points that would put a negative or undefined number under a square root are refused
// before any weight is made.
TEST_P(DatasetWeightRefusals, GiveTheirStatusAndNoWeights) {
    const refusal_case& c = GetParam();
    vard_dataset d = dataset_of(c.s, std::vector<double>(c.s.size(), 1.0));
    // Fewer than two points gives no spacing and so dataset_too_short. A decreasing s, an
    // all-equal s (where D = 0) and a non-finite s give unusable_data.
    EXPECT_EQ(d.prepare_weights(), c.status);
    EXPECT_TRUE(d.weights.empty());
    EXPECT_TRUE(d.weighted_data.empty());
    EXPECT_EQ(d.weighted_kernel_matrix.size(), 0);
    EXPECT_FALSE(d.weighted());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatasetWeightRefusals,
    ::testing::Values(refusal_case{"OnePoint", {0.1}, dataset_too_short},
                      refusal_case{"NoPoint", {}, dataset_too_short},
                      refusal_case{"Decreasing", {0.1, 0.3, 0.2}, unusable_data},
                      refusal_case{"AllEqual", {0.2, 0.2, 0.2}, unusable_data},
                      refusal_case{"NotANumber", {0.1, nan, 0.3}, unusable_data},
                      refusal_case{"Infinite", {0.1, 0.2, std::numeric_limits<double>::infinity()},
                                   unusable_data}),
    [](const ::testing::TestParamInfo<refusal_case>& info) { return info.param.name; });

// Errors shorter than s are refused, and so is a kernel matrix with fewer rows than s, both as
// unusable_data.
TEST(DatasetWeights, ArraysOfDifferentLengthsAreRefused) {
    vard_dataset d = dataset_of({0.1, 0.2, 0.3}, {1, 1});
    EXPECT_EQ(d.prepare_weights(), unusable_data);
    vard_dataset e = dataset_of({0.1, 0.2, 0.3}, {1, 1, 1});
    e.kernel_matrix.resize(2, 2);
    EXPECT_EQ(e.prepare_weights(), unusable_data);
}

TEST(DatasetWeights, ASecondWeightingIsRefusedAndLeavesTheFirstUntilARelease) {
    vard_dataset d = dataset_of({1, 2, 3}, {1, 1, 1});
    ASSERT_EQ(d.prepare_weights(), ok);
    // The first result is kept so the refused second call can be seen to change nothing, even
    // after intensity changed.
    const std::vector<double> first = d.weighted_data;
    d.intensity.assign(3, 99.0);
    EXPECT_EQ(d.prepare_weights(), weighted_twice);
    EXPECT_EQ(d.weighted_data, first);

    d.release();
    EXPECT_FALSE(d.weighted());
    // release has emptied s and the other arrays, so a new weighting needs new points: a filled
    // dataset is moved in first.
    vard_dataset again = dataset_of({1, 2, 3}, {1, 1, 1});
    d = std::move(again);
    EXPECT_EQ(d.prepare_weights(), ok);
}

TEST(DatasetRelease, FreesEverythingAndReleasesTheSetupOnceInAnyState) {
    auto log = std::make_shared<setup_log>();
    vard_dataset d = dataset_of({1, 2, 3}, {1, 1, 1});
    d.setup = std::make_unique<scripted_setup>(log);
    d.point_count = 3;
    d.scaling_coefficient = 2.5;
    ASSERT_EQ(d.prepare_weights(), ok);

    d.release();
    // The shared log outlives the setup, so it can show that the setup was released and destroyed
    // exactly once.
    EXPECT_EQ(log->releases, 1);
    EXPECT_EQ(log->destroyed, 1);
    EXPECT_FALSE(d.setup);
    for (const std::vector<double>* v : {&d.s, &d.intensity, &d.errors, &d.weights, &d.weighted_data}) {
        EXPECT_TRUE(v->empty());
        // Capacity 0 shows that the memory itself was returned, not only the elements cleared.
        EXPECT_EQ(v->capacity(), 0u);
    }
    EXPECT_EQ(d.kernel_matrix.size(), 0);
    EXPECT_EQ(d.weighted_kernel_matrix.size(), 0);
    // The scalars stay.
    EXPECT_EQ(d.point_count, 3);
    EXPECT_EQ(d.scaling_coefficient, 2.5);

    // A second release finds no setup and releases nothing more.
    d.release();
    EXPECT_EQ(log->releases, 1);
    EXPECT_EQ(log->destroyed, 1);

    vard_dataset fresh;
    // Release on a dataset that was never filled must do nothing and leave no setup.
    fresh.release();
    EXPECT_FALSE(fresh.setup);
}

TEST(DatasetRelease, AFreshDatasetWithASetupReleasesOnlyTheSetup) {
    auto log = std::make_shared<setup_log>();
    vard_dataset d;
    d.setup = std::make_unique<scripted_setup>(log);
    // A dataset that holds only a setup still has that setup released and destroyed.
    d.release();
    EXPECT_EQ(log->releases, 1);
    EXPECT_EQ(log->destroyed, 1);
}

}  // namespace
}  // namespace vard5
