#include "numerics/noise.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace numerics {
namespace {

std::vector<double> ramp(int n) {
    std::vector<double> y(n);
    for (int i = 0; i < n; ++i) y[i] = 10.0 + i;
    return y;
}

std::vector<double> noisy(const std::vector<double>& y, const std::vector<double>& err, int k) {
    std::vector<double> out(y.size());
    random(y, out, err, k);
    return out;
}

TEST(NoiseGenerator, UniformStepIsTheFractionalPartOf987Times) {
    NoiseGenerator generator;
    const double first = generator.unif();
    EXPECT_NEAR(first, 987 * 0.5284163 - 521, 1e-12);
    const double second = generator.unif();
    EXPECT_DOUBLE_EQ(second, 987 * first - std::trunc(987 * first));
}

TEST(NoiseGenerator, StateStaysInsideTheUnitIntervalAndNeverSettles) {
    // 0 and 1/2 would be fixed points of the step; the orbit from the seed meets neither
    // within far more steps than a skip count and a curve need.
    NoiseGenerator generator;
    for (int i = 0; i < 200000; ++i) {
        const double x = generator.unif();
        ASSERT_GT(x, 0.0) << i;
        ASSERT_LT(x, 1.0) << i;
        ASSERT_NE(x, 0.5) << i;
    }
}

TEST(NoiseGenerator, DeviatesComeInPairs) {
    // The second deviate of a pair draws no uniform numbers: after two deviates the
    // generator is where a fresh one is after drawing only the first.
    NoiseGenerator pair;
    NoiseGenerator single;
    pair.gauss(0, 1);
    pair.gauss(0, 1);
    single.gauss(0, 1);
    EXPECT_EQ(pair.unif(), single.unif());
}

TEST(NoiseGenerator, MeanAndSigmaShiftAndScale) {
    NoiseGenerator a;
    NoiseGenerator b;
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(a.gauss(3.0, 2.0), 3.0 + 2.0 * b.gauss(0.0, 1.0));
}

TEST(Random, SameSkipCountGivesIdenticalCopies) {
    const std::vector<double> y = ramp(50);
    const std::vector<double> err(50, 0.7);
    for (int k : {-5999, -1234, -1, 0, 7}) {
        EXPECT_EQ(noisy(y, err, k), noisy(y, err, k)) << k;
    }
    EXPECT_NE(noisy(y, err, -1), noisy(y, err, -2));
    EXPECT_NE(noisy(y, err, -1), y);
}

TEST(Random, DeviatesHaveUnitVariance) {
    // 10^4 deviates of mean 0 and sigma 1, as absolute errors (k < 0) and as one relative
    // error of a curve of ones (k = 0).
    const int n = 10000;
    struct Case {
        int k;
        double y;
    };
    for (const Case c : {Case{-1, 0.0}, Case{-3000, 0.0}, Case{-5999, 0.0}, Case{0, 1.0}}) {
        const std::vector<double> y(n, c.y);
        const std::vector<double> out = noisy(y, std::vector<double>(n, 1.0), c.k);
        double sum = 0.0, sum2 = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += out[i] - c.y;
            sum2 += (out[i] - c.y) * (out[i] - c.y);
        }
        const double mean = sum / n;
        const double variance = sum2 / n - mean * mean;
        EXPECT_NEAR(mean, 0.0, 0.03) << c.k;
        EXPECT_NEAR(variance, 1.0, 0.05) << c.k;
    }
}

TEST(Random, KindsOfErrorShareOneGeneratorState) {
    const std::vector<double> y = ramp(9);
    // One relative error of 10 % against absolute errors of 10 % of each value.
    std::vector<double> tenth;
    for (double v : y) tenth.push_back(0.1 * v);
    const std::vector<double> relative = noisy(y, {0.1}, 3);
    const std::vector<double> absolute = noisy(y, tenth, -3);
    // Counting statistics against absolute errors of sqrt(y).
    std::vector<double> roots;
    for (double v : y) roots.push_back(std::sqrt(v));
    const std::vector<double> counting = noisy(y, {-1.0}, 3);
    const std::vector<double> absolute_roots = noisy(y, roots, -3);
    for (std::size_t i = 0; i < y.size(); ++i) {
        EXPECT_NEAR(relative[i], absolute[i], 1e-12 * y[i]) << i;
        EXPECT_EQ(counting[i], absolute_roots[i]) << i;
    }
    EXPECT_NE(relative, counting);
}

TEST(Random, CountingStatisticsOfNegativeValues) {
    // Noise of sqrt|y|: for y = -4 and 4 as absolute errors of 2 (the same skip count).
    const std::vector<double> y{-4.0, 4.0};
    const std::vector<double> counting = noisy(y, {-1.0}, 1);
    EXPECT_EQ(counting, noisy(y, {2.0, 2.0}, -1));
    EXPECT_NE(counting[0], y[0]);
}

TEST(Random, ZeroErrorGivesAnExactCopy) {
    const std::vector<double> y = ramp(6);
    EXPECT_EQ(noisy(y, {0.0}, 0), y);
    EXPECT_EQ(noisy(y, {0.0, 5.0}, 12), y);  // only err[0] counts for k >= 0
}

TEST(Random, PointWithoutErrorStaysButTheGeneratorMovesOn) {
    const std::vector<double> y = ramp(4);
    const std::vector<double> with = noisy(y, {1, 1, 1, 1}, -9);
    const std::vector<double> without = noisy(y, {1, 0, 1, 1}, -9);
    EXPECT_EQ(without[1], y[1]);
    EXPECT_EQ(without[0], with[0]);
    EXPECT_EQ(without[2], with[2]);
    EXPECT_EQ(without[3], with[3]);
}

TEST(Random, EveryCallRestartsTheGenerator) {
    // An odd curve leaves the second deviate of its last pair pending; the next call
    // starts afresh, so a longer curve begins with the same noise.
    const std::vector<double> y = ramp(4);
    const std::vector<double> err(4, 0.5);
    const std::vector<double> odd = noisy({y.begin(), y.begin() + 3}, {err.begin(), err.begin() + 3}, -4);
    const std::vector<double> even = noisy(y, err, -4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(odd[i], even[i]) << i;
}

TEST(Random, EmptyCurveAndArraysThatDoNotBelongTogether) {
    std::vector<double> none;
    EXPECT_NO_THROW(random(none, none, none, 0));
    EXPECT_NO_THROW(random(none, none, none, -5));
    const std::vector<double> y = ramp(3);
    std::vector<double> out(3);
    std::vector<double> short_out(2);
    EXPECT_THROW(random(y, short_out, std::vector<double>{0.1}, 0), std::invalid_argument);
    EXPECT_THROW(random(y, out, std::vector<double>(2, 0.1), -1), std::invalid_argument);
    EXPECT_THROW(random(y, out, none, 0), std::invalid_argument);
}

}  // namespace
}  // namespace numerics
