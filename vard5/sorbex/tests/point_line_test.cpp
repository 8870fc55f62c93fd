#include "../src/point_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sorbex {
namespace {

TEST(PointOfLine, TwoOrThreeLeadingNumbersMakeAPoint) {
    const struct {
        std::string line;
        double x, y, y_err;
    } cases[] = {
        {"0.01 100 2", 0.01, 100, 2},
        {"  1.5E-02\t3.25e+03   4.1  extra words", 0.015, 3250, 4.1},
        {"0.02,90,1.5", 0.02, 90, 1.5},
        {"0.02; 90; 1.5\r", 0.02, 90, 1.5},
        {"+0.3 -7", 0.3, -7, 0},
        {"0.1 5 err", 0.1, 5, 0},
        {"0 0", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto point = point_of_line(c.line);
        ASSERT_TRUE(point.has_value());
        EXPECT_DOUBLE_EQ(point->x, c.x);
        EXPECT_DOUBLE_EQ(point->y, c.y);
        EXPECT_DOUBLE_EQ(point->y_err, c.y_err);
    }
}

TEST(PointOfLine, TitlesHeadersAndLoneNumbersAreNoPoints) {
    for (const std::string line : {"", "   ", "Sphere of radius 40", "s I err", "100", "0.1 abc 3", "0.1x 5",
                                   "# 0.1 5", "+ 5", "1e 5", "0.1 +"}) {
        EXPECT_FALSE(point_of_line(line).has_value()) << line;
    }
}

TEST(PointOfLine, NotANumberIsReadAsSuch) {
    const auto point = point_of_line("nan 5");
    ASSERT_TRUE(point.has_value());
    EXPECT_TRUE(std::isnan(point->x));
}

}  // namespace
}  // namespace sorbex
