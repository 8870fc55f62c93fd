/*
 * Checks that locate returns how many entries of an ascending table are less than or equal to a
 * value, across infinities, NaN, ties, empty and one-entry tables and a long table.
 */
#include "numerics/locate.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace numerics {
namespace {

TEST(Locate, CountsTheEntriesNotAboveTheValue) {
    const std::vector<double> table{1.0, 2.0, 3.0, 4.0};
    const double inf = std::numeric_limits<double>::infinity();
    // Each case pairs a value with that count; NaN expects 0, the same as a value below the first
    // entry.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {-inf, 0}, {0.5, 0}, {1.0, 1}, {1.5, 1}, {2.0, 2},
        {3.999, 3}, {4.0, 4}, {5.0, 4}, {inf, 4},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(locate(table, c.value), c.expected) << c.value;
}

TEST(Locate, EqualEntriesAndShortTables) {
    const std::vector<double> ties{1.0, 2.0, 2.0, 2.0, 3.0};
    EXPECT_EQ(locate(ties, 2.0), 4);
    EXPECT_EQ(locate(ties, 1.9), 1);
    EXPECT_EQ(locate(std::vector<double>{}, 1.0), 0);
    EXPECT_EQ(locate(std::vector<double>{1.0}, 1.0), 1);
    EXPECT_EQ(locate(std::vector<double>{1.0}, 0.0), 0);
}

TEST(Locate, LongTable) {
    std::vector<double> s(1000);
    for (int i = 0; i < 1000; ++i) s[i] = 0.001 * (i + 1);
    for (int j : {0, 1, 17, 499, 998, 999}) {
        // The offset, a tenth of the 0.001 spacing, puts the value between s[j] and s[j+1]: j = 17
        // gives 0.0181, above 0.018 and below 0.019, so 18 entries count.
        EXPECT_EQ(locate(s, s[j] + 0.0001), j + 1) << j;
    }
}

}  // namespace
}  // namespace numerics
