/*
 * Checks r02r2c1, which writes a double as text in a chosen layout with given counts of integer
 * and fraction digits. Also checks r02r2c3, which converts in one fixed setting and can report a
 * text that is too short. Most cases go through expect_conversions, which demands the expected
 * characters followed only by blanks. Status 0 means success, positive statuses are warnings that
 * still write the conversion, and negative ones mostly leave "*".
 */
#include "util/number_to_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace util {
namespace {

constexpr int single_precision = 1;
constexpr int double_precision = 2;

struct Case {
    double value;
    int integer_digits;
    int fraction_digits;
    int precision;
    int format;
    std::size_t length;  // of the output text
    std::string text;    // expected result without its blank padding
    int ierr;
};

std::string describe(const Case& c) {
    return "value " + std::to_string(c.value) + ", fields " + std::to_string(c.integer_digits) + "." +
           std::to_string(c.fraction_digits) + ", precision " + std::to_string(c.precision) + ", format " +
           std::to_string(c.format) + ", length " + std::to_string(c.length);
}

// Filling with '?' makes any position the converter leaves unwritten fail the check. Each case's
// length must be at least its text size, or the padding count wraps around.
void expect_conversions(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c));
        std::string text(c.length, '?');
        int used = -99;
        int ierr = -99;
        r02r2c1(c.value, text, c.integer_digits, c.fraction_digits, used, c.precision, c.format, ierr);
        EXPECT_EQ(text, c.text + std::string(c.length - c.text.size(), ' '));
        EXPECT_EQ(used, static_cast<int>(c.text.size()));
        EXPECT_EQ(ierr, c.ierr);
    }
}

// One integer digit, three fraction digits, double precision, layout 1: the only setting
// the prompts and the batch engine use.
Case system_setting(double value, std::string text) {
    return {value, 1, 3, double_precision, 1, 25, std::move(text), 0};
}

TEST(RealToText, SystemSettingChoosesFixedOrExponentForm) {
    expect_conversions({
        system_setting(123.456, "123.5"),
        system_setting(2.5, "2.500"),
        system_setting(0.5, "0.5000"),
        system_setting(1234.5, "1235."),
        system_setting(0.05, "5.000e-2"),
        system_setting(12345.6, "1.235e+4"),
        system_setting(9999.6, "1.000e+4"),
        system_setting(1e-10, "1.000e-10"),
        system_setting(-2.5, "-2.500"),
        system_setting(0.0, "0.0"),
        system_setting(-0.0, "0.0"),
        system_setting(1.0, "1.000"),
        system_setting(10.0, "10.00"),
        system_setting(100.0, "100.0"),
        system_setting(0.1, "0.1000"),
        system_setting(0.099996, "0.1000"),
        system_setting(-1234.5, "-1235."),
        system_setting(-0.05, "-5.000e-2"),
        system_setting(9.9e307, "9.900e+307"),
        system_setting(3e-308, "3.000e-308"),
        system_setting(-1e-300, "-1.000e-300"),
    });
}

// A rest of .45 of a unit or more beyond the last kept digit rounds up. 1.23446 keeps 1.234 with
// rest .46, giving 1.235. 1.23444 has rest .444 and stays 1.234.
TEST(RealToText, RoundsUpFromARestOfPoint45) {
    expect_conversions({
        system_setting(1.23449, "1.235"),
        system_setting(1.23446, "1.235"),
        system_setting(1.2345, "1.235"),
        system_setting(1.23444, "1.234"),
        system_setting(1.2344, "1.234"),
        system_setting(9.9995, "10.00"),
        system_setting(9.99944, "9.999"),
    });
}

// 1.2345676 kept to 1.234567 leaves a rest of .6. That is below the .7 used here for single
// precision, but above .45 for double.
TEST(RealToText, RoundsUpFromPoint7WhenTheDigitsUseTheFullPrecision) {
    // Seven digits are the whole mantissa of single precision, but not of double.
    expect_conversions({
        {1.2345676, 1, 6, single_precision, 1, 25, "1.234567", 0},
        {1.2345678, 1, 6, single_precision, 1, 25, "1.234568", 0},
        {1.2345676, 1, 6, double_precision, 1, 25, "1.234568", 0},
    });
}

// Layout 0 writes exponent form with a sign column, blank or minus, and a three-digit exponent in
// double, two in single. With no integer digit, 123.456 is .123456e+3, and the rest .456 rounds
// the mantissa to "0.124".
TEST(RealToText, ExponentLayoutHasAFixedWidthExponent) {
    expect_conversions({
        {123.456, 1, 3, double_precision, 0, 25, " 1.235e+002", 0},
        {0.0, 1, 3, double_precision, 0, 25, " 0.000e+000", 0},
        {-0.05, 1, 3, double_precision, 0, 25, "-5.000e-002", 0},
        {2.5, 1, 3, double_precision, 0, 25, " 2.500e+000", 0},
        {1e-10, 1, 3, double_precision, 0, 25, " 1.000e-010", 0},
        {123.456, 0, 3, double_precision, 0, 25, " 0.124e+003", 0},
        {123.456, 2, 2, double_precision, 0, 25, " 12.35e+001", 0},
        {0.0, 2, 1, double_precision, 0, 25, " 00.0e+000", 0},
        {123.456, 1, 3, single_precision, 0, 25, " 1.235e+02", 0},
        {0.0, 1, 3, single_precision, 0, 25, " 0.000e+00", 0},
        {1e-37, 1, 3, single_precision, 0, 25, " 1.000e-37", 0},
    });
}

TEST(RealToText, FixedSignificantDigitsLayout) {
    expect_conversions({
        {0.5, 1, 3, double_precision, 3, 25, ".5000", 0},
        {0.05, 1, 3, double_precision, 3, 25, ".0500", 0},
        {123.456, 1, 3, double_precision, 3, 25, "123.5", 0},
        {1234.5, 1, 3, double_precision, 3, 25, "1235.", 0},
        {12345.6, 1, 3, double_precision, 3, 25, "*", -4},
        {0.00006, 1, 3, double_precision, 3, 25, ".0001", 0},
        {0.00004, 1, 3, double_precision, 3, 25, "0.000", -3},
        {0.0, 1, 3, double_precision, 3, 25, "0.000", 0},
        {-0.05, 1, 3, double_precision, 3, 25, "-.0500", 0},
    });
}

// Layout 2 uses exactly the given fields. 12.5 with one integer digit gives "*" and -4, and with
// three gives "12.50" with no leading zero. 0.0004 rounds to nothing at the third decimal, giving
// "0.000" and -3.
TEST(RealToText, FixedPointLayout) {
    expect_conversions({
        {2.5, 1, 3, double_precision, 2, 25, "2.500", 0},
        {0.05, 1, 3, double_precision, 2, 25, "0.050", 0},
        {0.0006, 1, 3, double_precision, 2, 25, "0.001", 0},
        {0.0004, 1, 3, double_precision, 2, 25, "0.000", -3},
        {0.00001, 1, 3, double_precision, 2, 25, "0.000", -3},
        {12.5, 1, 3, double_precision, 2, 25, "*", -4},
        {12.5, 3, 2, double_precision, 2, 25, "12.50", 0},
        {0.05, 0, 3, double_precision, 2, 25, ".050", 0},
        {-2.5, 1, 3, double_precision, 2, 25, "-2.500", 0},
        {0.0, 1, 3, double_precision, 2, 25, "0.000", 0},
    });
}

// A carry into a new integer digit keeps the fraction count. 9.996 with fields 3.2 gives "10.00",
// but 9.9996 would need two integer digits where one is given, so it gives "*".
TEST(RealToText, CarryIntoANewDigitKeepsTheDecimalsOfTheFixedLayouts) {
    expect_conversions({
        {0.0996, 1, 3, double_precision, 2, 25, "0.100", 0},
        {9.996, 3, 2, double_precision, 2, 25, "10.00", 0},
        {9.9996, 1, 3, double_precision, 2, 25, "*", -4},
        {0.09996, 1, 3, double_precision, 3, 25, ".1000", 0},
    });
}

// A negative layout code writes zero as a bare "0". For other values, -1 and -3 give the same text
// here as 1 and 3.
TEST(RealToText, NegativeLayoutCodesDifferOnlyForZero) {
    expect_conversions({
        {0.0, 1, 3, double_precision, -1, 25, "0", 0},
        {0.0, 1, 3, double_precision, 0, 25, " 0.000e+000", 0},
        {0.0, 1, 3, double_precision, -2, 25, "0", 0},
        {0.0004, 1, 3, double_precision, -2, 25, "0", -3},
        {2.5, 1, 3, double_precision, -1, 25, "2.500", 0},
        {0.05, 1, 3, double_precision, -3, 25, ".0500", 0},
        {0.05, 1, 3, double_precision, -1, 25, "5.000e-2", 0},
    });
}

// NaN gives "NAN", cut to the text length, with status 5. Infinities and magnitudes beyond the
// precision's range give "*" and -4. Magnitudes too small for the precision print as zero with no
// status. In single precision 9e37 still converts but 1e38 does not.
TEST(RealToText, ValuesOutsideTheArithmetic) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    expect_conversions({
        {nan, 1, 3, double_precision, 1, 25, "NAN", 5},
        {nan, 1, 3, double_precision, 1, 2, "NA", 5},
        {1e308, 1, 3, double_precision, 1, 25, "*", -4},
        {-1e308, 1, 3, double_precision, 0, 25, "*", -4},
        {infinity, 1, 3, double_precision, 1, 25, "*", -4},
        {-infinity, 1, 3, double_precision, 2, 25, "*", -4},
        {1e-320, 1, 3, double_precision, 1, 25, "0.0", 0},
        {1e39, 1, 3, single_precision, 1, 25, "*", -4},
        {1e-39, 1, 3, single_precision, 1, 25, "0.0", 0},
        {9e37, 1, 3, single_precision, 1, 25, "9.000e+37", 0},
        {1e38, 1, 3, single_precision, 1, 25, "*", -4},
    });
}

// An unknown layout code gives status 1 with layout 1's text. A negative integer field with a
// positive sum gives status 10. More digits than the precision carries give status 2 with the
// digits capped: 16 for 1.25 in double, 7 in single.
TEST(RealToText, WarningCodesKeepTheConversion) {
    expect_conversions({
        {2.5, 1, 3, double_precision, 7, 25, "2.500", 1},
        {2.5, 1, 3, double_precision, -4, 25, "2.500", 1},
        {2.5, -1, 3, double_precision, 1, 25, "2.500", 10},
        {2.5, -3, 5, double_precision, 1, 25, "2.5000000", 10},
        // The sum of the fields is checked before their signs.
        {2.5, 1, -3, double_precision, 1, 25, "*", -1},
        {1.2345676, 1, 7, single_precision, 1, 25, "1.234567", 2},
        {1.25, 1, 20, double_precision, 1, 25, "1.250000000000000", 2},
        {2.5, 20, 3, double_precision, 0, 30, " 2500000000000000.e-015", 2},
        {0.0, 1, 20, double_precision, 2, 25, "0.000000000000000", 2},
    });
}

TEST(RealToText, ShortensTheFieldsForANarrowText) {
    expect_conversions({
        // "123.5" needs 5 characters; three digits round the rest .456 up.
        {123.456, 1, 3, double_precision, 1, 4, "124.", 3},
        {0.05, 1, 3, double_precision, 1, 6, "5.0e-2", 3},
        {0.5, 1, 3, double_precision, 1, 3, "0.5", 3},
        {123.456, 5, 5, double_precision, 1, 4, "124.", 3},
        {0.0, 1, 3, double_precision, 0, 8, " 0.e+000", 3},
        // "99600000000." (12), then "99600.0e+6" (10) fits.
        {9.96e10, 5, 6, double_precision, 1, 10, "99600.0e+6", 3},
        // A second shortening: "99600.0e+6" is still too long, "996.e+8" fits.
        {9.96e10, 5, 6, double_precision, 1, 7, "996.e+8", 3},
    });
}

// When no shortening fits, the text is a single "*" with status -3. -5.0 in one character cannot
// hold both the sign and a digit.
TEST(RealToText, GivesAnAsteriskWhenNothingFits) {
    expect_conversions({
        {123456.0, 1, 3, double_precision, 1, 2, "*", -3},
        {1e-10, 1, 3, double_precision, 1, 5, "*", -3},
        {0.0, 1, 3, double_precision, 0, 5, "*", -3},
        {-5.0, 1, 0, double_precision, 1, 1, "*", -3},
        // After two shortenings the carry of "99" leaves "10.e+10", still too long.
        {9.96e10, 5, 6, double_precision, 1, 6, "*", -3},
    });
}

// A field sum of zero or less is refused with -1 and "*". An empty text gives -2 and used 0, and
// the text stays empty.
TEST(RealToText, RejectsEmptyFieldsAndAnEmptyText) {
    expect_conversions({
        {2.5, 0, 0, double_precision, 1, 25, "*", -1},
        {2.5, -2, 1, double_precision, 1, 25, "*", -1},
    });
    std::string empty;
    int used = -99;
    int ierr = -99;
    r02r2c1(2.5, empty, 1, 3, used, double_precision, 1, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(used, 0);
    EXPECT_TRUE(empty.empty());
}

// INT_MAX for both fields still gives the capped sixteen digits with status 2. INT_MIN as the
// integer field is refused with -1. INT_MIN as the layout code still gives the fixed text.
TEST(RealToText, ExtremeFieldWidthsDoNotOverflow) {
    constexpr int huge = std::numeric_limits<int>::max();
    constexpr int lowest = std::numeric_limits<int>::min();
    expect_conversions({
        {2.5, huge, huge, double_precision, 1, 25, "2.500000000000000", 2},
        {2.5, lowest, 3, double_precision, 1, 25, "*", -1},
        {2.5, 1, huge, double_precision, lowest, 25, "2.500000000000000", 2},
    });
}

struct CompactCase {
    double value;
    int format;
    std::size_t length;
    std::string text;
    int used;
    int ierr;
};

// r02r2c3 gives the same text as r02r2c1 with one integer digit, three fraction digits and double
// precision. When that text does not fit, it writes "*" with used 1 and status -3. With ierr 0 on
// entry it prints nothing.
TEST(CompactRealToText, CopiesTheWorkTextOrGivesAnAsterisk) {
    const CompactCase cases[] = {
        {123.456, 1, 25, "123.5", 5, 0},
        {-1e-100, 1, 25, "-1.000e-100", 11, 0},
        {-1e-100, 1, 11, "-1.000e-100", 11, 0},
        {123.456, 1, 4, "*", 1, -3},
        {123.456, 1, 5, "123.5", 5, 0},
        {123.456, 0, 25, " 1.235e+002", 11, 0},
        {1e308, 1, 25, "*", 1, -4},
    };
    for (const CompactCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " into " + std::to_string(c.length));
        std::string text(c.length, '?');
        int used = -99;
        int ierr = 0;
        testing::internal::CaptureStdout();
        r02r2c3(text, c.value, used, c.format, ierr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(text, c.text + std::string(c.length - c.text.size(), ' '));
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(ierr, c.ierr);
    }
}

// Only -6 on entry asks for the printed error line. Every case ends with "*" and -3.
TEST(CompactRealToText, ReportsATooShortTextOnlyWhenAsked) {
    const struct {
        int ierr_on_entry;
        std::string printed;
    } cases[] = {
        {-6, " R02R2C3 --E- Unsufficient length of R02R2C3.\n"},
        {-5, ""},
        {0, ""},
    };
    for (const auto& c : cases) {
        std::string text(4, ' ');
        int used = 0;
        int ierr = c.ierr_on_entry;
        testing::internal::CaptureStdout();
        r02r2c3(text, 123.456, used, 1, ierr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(text, "*   ");
        EXPECT_EQ(ierr, -3);
    }
}

TEST(CompactRealToText, EmptyTextGivesStatusMinus2) {
    std::string empty;
    int used = -99;
    int ierr = 0;
    r02r2c3(empty, 2.5, used, 1, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(used, 0);
}

}  // namespace
}  // namespace util
