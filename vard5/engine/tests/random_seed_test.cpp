/*
 * Tests init_random_seed and random_uniform. draw reseeds and then fills a vector, so two draws
 * with one seed must match and draws with different seeds must not. 100000 draws must lie in [0,
 * 1), with a mean near 0.5 and about a tenth of them below 0.1.
 */
#include "random_seed.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vard5 {
namespace {

std::vector<double> draw(std::int32_t seed, std::size_t count) {
    init_random_seed(seed);
    std::vector<double> values(count);
    random_uniform(values);
    return values;
}

TEST(RandomSeed, EqualSeedsGiveEqualSequencesAndOthersDiffer) {
    EXPECT_EQ(draw(0, 1000), draw(0, 1000));
    EXPECT_EQ(draw(-7, 1000), draw(-7, 1000));
    EXPECT_NE(draw(0, 1000), draw(1, 1000));
    // The seed words wrap around in 32 bits: the largest seed is as valid as any other.
    EXPECT_EQ(draw(2147483647, 10), draw(2147483647, 10));
}

TEST(RandomSeed, ValuesAreUniformInTheHalfOpenUnitInterval) {
    const std::vector<double> values = draw(12345, 100000);
    EXPECT_GE(*std::min_element(values.begin(), values.end()), 0.0);
    EXPECT_LT(*std::max_element(values.begin(), values.end()), 1.0);
    double mean = 0.0;
    double below_tenth = 0.0;
    for (double v : values) {
        mean += v;
        if (v < 0.1) below_tenth += 1.0;
    }
    mean /= static_cast<double>(values.size());
    below_tenth /= static_cast<double>(values.size());
    // The standard error of the mean of 100000 uniform values is sqrt(1/12/1e5) ≈ 0.0009, so 0.005
    // is about 5.5 of them. For the fraction below 0.1 it is sqrt(0.09/1e5) ≈ 0.00095, about 5 of
    // them.
    EXPECT_NEAR(mean, 0.5, 0.005);
    EXPECT_NEAR(below_tenth, 0.1, 0.005);
}

}  // namespace
}  // namespace vard5
