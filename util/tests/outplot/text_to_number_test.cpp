/*
 * Checks r02c2r1 on numbers written with a comma or a period, with e or D exponents. Texts with
 * two point marks, or a comma after the exponent, give 0 and ierr -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/text_to_number.hpp"

// outplot's build of the text-to-number conversion: a comma serves as the decimal point.

namespace util {
namespace {

TEST(OutplotTextToNumber, TakesACommaForThePeriod) {
    const struct {
        std::string text;
        double value;
        int ierr;
    } cases[] = {
        {"12,5", 12.5, 0},
        {"-0,25", -0.25, 0},
        {",5", 0.5, 0},
        {"1,5e2", 150.0, 0},
        {"1,5D-1", 0.15, 0},
        {"3,", 3.0, 0},
        {"12.5", 12.5, 0},
        {"1,2,3", 0.0, -1},
        {"1.2,3", 0.0, -1},
        {"1,2.3", 0.0, -1},
        {"1e5,0", 0.0, -1},
        {"1 ,25", 1.25, 0},
    };
    // The blank inside "1 ,25" is passed over, so the value is 1.25.
    for (const auto& c : cases) {
        int ierr = 0;
        const double value = r02c2r1(c.text, ierr);
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        EXPECT_EQ(ierr, c.ierr) << c.text;
    }
}

}  // namespace
}  // namespace util
