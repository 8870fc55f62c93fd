/*
 * Checks the machine-constant functions of the double and float families against IEEE arithmetic
 * with rounding to nearest, and against std::numeric_limits. Family<Real> maps each precision to
 * its real and integer code queries, its probes, its expected tables and its error texts, so one
 * typed suite runs every test for both. The probes find the precision limits, arithmetic model,
 * exponent range and Gamma argument range. Their results are computed once and kept, and the code
 * queries must agree with them. Lower-level steps (the safe-large search, the minimum-exponent
 * choice and the exponent-field layout) are tested directly with chosen inputs.
 */
#include "util/machine_constants.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "../src/machine_gamma_range.hpp"
#include "../src/machine_probe_steps.hpp"
#include "../src/machine_probes.hpp"

namespace util {
namespace {

// Expected value for one real code; a nonzero tolerance is used for values such as the Gamma
// bounds, which are listed only to a few decimals.
struct RealCase {
    int code;
    double expected;
    double tolerance;  // 0: the value must be exact in the family's precision
};

struct IntegerCase {
    int code;
    int expected;
};

// What the tests need of each family, with the values of IEEE arithmetic rounding to nearest.
template <class Real>
struct Family;

template <>
struct Family<double> {
    static double real(int code) { return x02rmdc(code); }
    static int integer(int code) { return x02imdc(code); }
    static const PrecisionLimits<double>& precision() { return x02mdc1(); }
    static const ArithmeticModel& model() { return x02mdc2(); }
    static MinimumExponent<double> minimum(int base, int digits) { return x02mdc3(base, digits); }
    static int underflow(double start, int base) { return x02mdc4(start, base); }
    static MaximumExponent<double> maximum(int base, int digits, int emin, bool ieee) {
        return x02mdc5(base, digits, emin, ieee);
    }
    static const GammaArgumentRange<double>& gamma() { return x02mdc6(); }

    static constexpr const char* wrong_real_code = " X02RMDC --E- Wrong action code.\n";
    static constexpr const char* wrong_integer_code = " X02IMDC --E- Wrong argument value.\n";
    static constexpr const char* minimum_not_found =
        " X02MDC6 --E- Unable to find minimum argument of Gamma function.";
    static constexpr const char* maximum_not_found =
        " X02MDC6 --E- Unable to find maximum argument of Gamma function.";

    // Code 1 is half of code 2, the relative precision; 3 and 4 are the smallest normal and
    // largest finite values, and 5 is the reciprocal of 3. Codes 6 and 7 bound the Gamma argument,
    // and 8 and 9 are the natural and decimal logarithms of 5, as the tests below derive.
    static inline const std::vector<RealCase> reals = {
        {1, 1.1102230246251565e-16, 0},  {2, 2.220446049250313e-16, 0},
        {3, 2.2250738585072014e-308, 0}, {4, 1.7976931348623157e+308, 0},
        {5, 4.49423283715579e+307, 0},   {6, -170.5675, 1e-3},
        {7, 171.6145, 1e-3},             {8, 708.3964185322641, 1e-9},
        {9, 307.6526555685888, 1e-9},
    };
    // Of the integer codes, 1 and 2 are the radix and mantissa digits, 4 the decimal digits, and 5
    // and 6 the exponent range. Codes 7 to 10 are the truncated logarithms of real codes 3 and 4,
    // and 16 is one less than truncated real code 7; code 11 is not valid.
    static inline const std::vector<IntegerCase> integers = {
        {1, 2},      {2, 53},    {3, 11},   {4, 16},  {5, -1021},         {6, 1023},
        {7, -708},   {8, 709},   {9, -307}, {10, 308}, {12, 2147483647},  {13, 10},
        {14, 31},    {15, 32},   {16, 170}, {17, 18},  {18, 12},
    };
};

template <>
struct Family<float> {
    static float real(int code) { return x02rmdcs(code); }
    static int integer(int code) { return x02imdcs(code); }
    static const PrecisionLimits<float>& precision() { return x02mdcs1(); }
    static const ArithmeticModel& model() { return x02mdcs2(); }
    static MinimumExponent<float> minimum(int base, int digits) { return x02mdcs3(base, digits); }
    static int underflow(float start, int base) { return x02mdcs4(start, base); }
    static MaximumExponent<float> maximum(int base, int digits, int emin, bool ieee) {
        return x02mdcs5(base, digits, emin, ieee);
    }
    static const GammaArgumentRange<float>& gamma() { return x02mdcs6(); }

    static constexpr const char* wrong_real_code = " X02RMDCS -E- Wrong action code.\n";
    static constexpr const char* wrong_integer_code = " X02IMDCS -E- Wrong argument value.\n";
    static constexpr const char* minimum_not_found =
        " X02MDCS6 -E- Unable to find minimum argument of Gamma function.";
    static constexpr const char* maximum_not_found =
        " X02MDCS6 -E- Unable to find maximum argument of Gamma function.";

    // The same codes for float; the expected values are written as doubles and cast to float for
    // the exact comparisons.
    static inline const std::vector<RealCase> reals = {
        {1, 5.960464477539063e-08, 0},   {2, 1.1920928955078125e-07, 0},
        {3, 1.1754943508222875e-38, 0},  {4, 3.4028234663852886e+38, 0},
        {5, 8.507059173023462e+37, 0},   {6, -33.9626, 1e-3},
        {7, 35.0308, 1e-3},              {8, 87.33655, 1e-4},
        {9, 37.92978, 1e-4},
    };
    static inline const std::vector<IntegerCase> integers = {
        {1, 2},     {2, 24},   {3, 8},    {4, 7},    {5, -125},        {6, 127},
        {7, -87},   {8, 88},   {9, -37},  {10, 38},  {12, 2147483647}, {13, 10},
        {14, 31},   {15, 32},  {16, 34},  {17, 10},  {18, 12},
    };
};

template <class Real>
class MachineConstants : public testing::Test {};

using Precisions = testing::Types<double, float>;
TYPED_TEST_SUITE(MachineConstants, Precisions);

TYPED_TEST(MachineConstants, RealCodesGiveTheValuesOfIeeeArithmetic) {
    using F = Family<TypeParam>;
    for (const RealCase& c : F::reals) {
        SCOPED_TRACE(c.code);
        // An exact expected value is first rounded to the family's type, so for float the
        // comparison is made in float.
        if (c.tolerance == 0) {
            EXPECT_EQ(F::real(c.code), static_cast<TypeParam>(c.expected));
        } else {
            EXPECT_NEAR(F::real(c.code), c.expected, c.tolerance);
        }
    }
}

TYPED_TEST(MachineConstants, IntegerCodesGiveTheValuesOfIeeeArithmetic) {
    using F = Family<TypeParam>;
    for (const IntegerCase& c : F::integers) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(F::integer(c.code), c.expected);
    }
}

TYPED_TEST(MachineConstants, AgreeWithTheCompilersDescriptionOfTheType) {
    using F = Family<TypeParam>;
    using limits = std::numeric_limits<TypeParam>;
    // numeric_limits::max_exponent is one more than the largest finite power of the radix, so code
    // 6 (1023 for double) is that power itself, while min_exponent matches code 5 directly.
    EXPECT_EQ(F::real(2), limits::epsilon());
    EXPECT_EQ(F::real(3), limits::min());
    EXPECT_EQ(F::real(4), limits::max());
    EXPECT_EQ(F::integer(1), limits::radix);
    EXPECT_EQ(F::integer(2), limits::digits);
    EXPECT_EQ(F::integer(5), limits::min_exponent);
    EXPECT_EQ(F::integer(6), limits::max_exponent - 1);
}

TYPED_TEST(MachineConstants, ValidCodesPrintNothing) {
    using F = Family<TypeParam>;
    testing::internal::CaptureStdout();
    // Every listed code is queried with standard output captured, and none may print.
    for (const RealCase& c : F::reals) F::real(c.code);
    for (const IntegerCase& c : F::integers) F::integer(c.code);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TYPED_TEST(MachineConstants, WrongRealCodePrintsMessageAndGivesEpsilon) {
    using F = Family<TypeParam>;
    // Each out-of-range code prints the family's error line and returns the same value as code 2.
    for (const int code : {0, 10, -1, 1000}) {
        SCOPED_TRACE(code);
        testing::internal::CaptureStdout();
        const TypeParam value = F::real(code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), F::wrong_real_code);
        EXPECT_EQ(value, F::real(2));
    }
}

TYPED_TEST(MachineConstants, WrongIntegerCodePrintsMessageAndGivesZero) {
    using F = Family<TypeParam>;
    // Code 11 lies between valid codes, yet like the out-of-range ones it prints the error line
    // and gives 0.
    for (const int code : {11, 0, 19, -3}) {
        SCOPED_TRACE(code);
        testing::internal::CaptureStdout();
        const int value = F::integer(code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), F::wrong_integer_code);
        EXPECT_EQ(value, 0);
    }
}

TYPED_TEST(MachineConstants, PrecisionsAreTheSmallestThatChangeOne) {
    using F = Family<TypeParam>;
    // volatile keeps each operand and sum stored in the type itself, so the comparisons see that
    // type's rounding. For double, 1 + 2^-52 differs from 1 while 1 + 2^-53 rounds back to 1;
    // below 1 the step is half as large, 2^-53.
    const volatile TypeParam one = 1;
    const volatile TypeParam right = F::real(2);
    const volatile TypeParam left = F::real(1);
    EXPECT_NE(one + right, one);
    EXPECT_EQ(one + right / 2, one);
    EXPECT_NE(one - left, one);
    EXPECT_EQ(one - left / 2, one);
    EXPECT_EQ(left, right / 2);
}

TYPED_TEST(MachineConstants, SafeLargeNumberIsTheReciprocalOfTheSmallest) {
    using F = Family<TypeParam>;
    // Code 5 must be exactly 1 over code 3, and the log and exp round trip through its reciprocal
    // must not underflow to zero.
    EXPECT_EQ(F::real(5), TypeParam(1) / F::real(3));
    EXPECT_NE(std::exp(std::log(TypeParam(1) / F::real(5))), TypeParam(0));
}

TYPED_TEST(MachineConstants, LogarithmCodesFollowTheRealCodes) {
    using F = Family<TypeParam>;
    // Worked example for double: log(2.2250738585072014e-308) is about -708.40, which truncates
    // toward zero to -708; code 16 is int(171.6145) - 1 = 170.
    EXPECT_EQ(F::integer(7), static_cast<int>(std::log(F::real(3))));
    EXPECT_EQ(F::integer(8), static_cast<int>(std::log(F::real(4))));
    EXPECT_EQ(F::integer(9), static_cast<int>(std::log10(F::real(3))));
    EXPECT_EQ(F::integer(10), static_cast<int>(std::log10(F::real(4))));
    EXPECT_EQ(F::real(8), std::log(F::real(5)));
    EXPECT_EQ(F::real(9), std::log10(F::real(5)));
    EXPECT_EQ(F::integer(16), static_cast<int>(F::real(7)) - 1);
}

TYPED_TEST(MachineConstants, RequestsAnswerFromOneProbing) {
    using F = Family<TypeParam>;
    // The kept probe results are the same objects at every call.
    EXPECT_EQ(&F::precision(), &F::precision());
    EXPECT_EQ(&F::model(), &F::model());
    EXPECT_EQ(&F::gamma(), &F::gamma());
    // Each code query must equal the matching field of the kept results.
    const PrecisionLimits<TypeParam>& limits = F::precision();
    EXPECT_EQ(F::real(2), limits.epsilon);
    EXPECT_EQ(F::real(3), limits.smallest);
    EXPECT_EQ(F::real(4), limits.largest);
    EXPECT_EQ(F::real(5), limits.safe_large);
    EXPECT_EQ(F::integer(4), limits.decimal_digits);
    EXPECT_EQ(F::real(6), F::gamma().smallest);
    EXPECT_EQ(F::real(7), F::gamma().largest);
}

TYPED_TEST(MachineConstants, ProbesDescribeIeeeArithmetic) {
    using F = Family<TypeParam>;
    const ArithmeticModel& model = F::model();
    EXPECT_EQ(model.base, 2);
    EXPECT_EQ(model.digits, std::numeric_limits<TypeParam>::digits);
    EXPECT_TRUE(model.rounds);
    EXPECT_TRUE(model.ieee);

    // The probes are chained: the minimum-exponent probe takes the model's base and digits, and
    // the maximum-exponent probe takes that minimum as emin.
    const MinimumExponent<TypeParam> lower = F::minimum(model.base, model.digits);
    EXPECT_EQ(lower.exponent, std::numeric_limits<TypeParam>::min_exponent);
    EXPECT_EQ(lower.smallest, std::numeric_limits<TypeParam>::min());
    EXPECT_TRUE(lower.ieee);

    const MaximumExponent<TypeParam> upper = F::maximum(model.base, model.digits, lower.exponent, true);
    EXPECT_EQ(upper.exponent, std::numeric_limits<TypeParam>::max_exponent - 1);
    EXPECT_EQ(upper.largest, std::numeric_limits<TypeParam>::max());
}

TYPED_TEST(MachineConstants, GradualUnderflowStopsOneThenNearOneThreeStepsApart) {
    using F = Family<TypeParam>;
    const int digits = std::numeric_limits<TypeParam>::digits;
    // 1.125 serves as a value near one. For double, of_one is -1073, that is -1021 - 53 + 1, and
    // near_one gives -1070; the sign of the start changes neither.
    const TypeParam near_one = TypeParam(1) + TypeParam(0.125);
    const int of_one = F::underflow(TypeParam(1), 2);
    // Repeated halving of 1 runs through the whole denormalised range.
    EXPECT_EQ(of_one, std::numeric_limits<TypeParam>::min_exponent - digits + 1);
    EXPECT_EQ(F::underflow(TypeParam(-1), 2), of_one);
    EXPECT_EQ(F::underflow(near_one, 2), of_one + 3);
    EXPECT_EQ(F::underflow(-near_one, 2), of_one + 3);
}

TYPED_TEST(MachineConstants, GammaRangeOfTheProbedLimits) {
    using F = Family<TypeParam>;
    const PrecisionLimits<TypeParam>& limits = F::precision();
    // Running the search again on the probed limits must reproduce the kept range.
    const GammaArgumentRange<TypeParam> range = find_gamma_argument_range(limits.smallest, limits.largest);
    EXPECT_EQ(range.smallest, F::gamma().smallest);
    EXPECT_EQ(range.largest, F::gamma().largest);
    // Gamma just inside the upper bound stays finite.
    EXPECT_TRUE(std::isfinite(std::tgamma(range.largest)));
}

// Runs the Gamma-range search in a child whose standard output is joined to its standard
// error, so that the death test sees the message and the stop text together.
template <class Real>
void find_range_with_output_on_stderr(Real smallest, Real largest) {
    // Flushing before dup2 sends text already buffered for standard output to its old target
    // instead of into the joined stream.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    find_gamma_argument_range(smallest, largest);
}

TYPED_TEST(MachineConstants, UnfoundGammaBoundEndsWithFailureStatus) {
    using F = Family<TypeParam>;
    const TypeParam nan = std::numeric_limits<TypeParam>::quiet_NaN();
    const TypeParam infinity = std::numeric_limits<TypeParam>::infinity();
    const TypeParam smallest = F::real(3);
    const TypeParam largest = F::real(4);
    // A NaN smallest value keeps the lower bound from being found, and an infinite largest value
    // keeps the upper one from being found; each prints its message and the stop line, then exits
    // with status 1.
    EXPECT_EXIT(find_range_with_output_on_stderr(nan, largest), testing::ExitedWithCode(1),
                std::string(F::minimum_not_found) + "\nSTOP  FATAL ERROR\n");
    EXPECT_EXIT(find_range_with_output_on_stderr(smallest, infinity), testing::ExitedWithCode(1),
                std::string(F::maximum_not_found) + "\nSTOP  FATAL ERROR\n");
}

// Survival test for the search: any value up to 1000 survives.
bool at_most_thousand(double x) { return x <= 1000; }

TEST(SafeLargeNumber, KeepsACandidateThatSurvives) {
    // 512 already survives, so it is returned unchanged.
    EXPECT_EQ(largest_surviving(512.0, 1e-16, at_most_thousand), 512.0);
}

TEST(SafeLargeNumber, HalvesThenBisectsToTheLargestSurvivor) {
    const double eps = 1e-12;
    // Starting from 1e6, the result must survive and lie no more than a relative 4 eps below 1000.
    const double found = largest_surviving(1e6, eps, at_most_thousand);
    EXPECT_LE(found, 1000.0);
    EXPECT_GE(found, 1000.0 * (1 - 4 * eps));
}

// The four inputs are underflow counts for 1, -1, 1.125 and -1.125, with 53 digits. In the IEEE
// case, -1073 and -1070 are three apart, giving -1073 + 53 - 1 = -1021 with ieee set; the
// unmatched pattern gives its smallest count, -40, marked doubtful.
TEST(MinimumExponentChoice, ClassifiesTheUnderflowPatterns) {
    const struct {
        int positive_one, negative_one, positive_near_one, negative_near_one;
        MinimumExponentChoice expected;
    } cases[] = {
        // Signs alike, no gradual underflow.
        {-128, -128, -128, -128, {-128, false, false}},
        // Signs alike, gradual underflow (IEEE double): three steps apart.
        {-1073, -1073, -1070, -1070, {-1021, true, false}},
        // Signs alike, another gap: the smaller guessed.
        {-100, -100, -98, -98, {-100, false, true}},
        // Negative range one step longer, no gradual underflow.
        {-100, -101, -100, -101, {-100, false, false}},
        {-100, -103, -100, -103, {-103, false, true}},
        // Negative range one step longer, gradual underflow.
        {-150, -151, -148, -148, {-98, false, false}},
        {-150, -151, -147, -147, {-151, false, true}},
        // Nothing known.
        {-10, -20, -30, -40, {-40, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.positive_one << " " << c.negative_one << " "
                                        << c.positive_near_one << " " << c.negative_near_one);
        const MinimumExponentChoice choice = choose_minimum_exponent(
            c.positive_one, c.negative_one, c.positive_near_one, c.negative_near_one, 53);
        EXPECT_EQ(choice.exponent, c.expected.exponent);
        EXPECT_EQ(choice.ieee, c.expected.ieee);
        EXPECT_EQ(choice.doubtful, c.expected.doubtful);
    }
}

// Expected emax and exponent-field width for each base, digit count, minimum exponent and IEEE
// flag; the IEEE double and single rows match numeric_limits::max_exponent, 1024 and 128.
TEST(MaximumExponentLayout, FollowsTheExponentField) {
    const struct {
        int base, digits, minimum_exponent;
        bool ieee;
        int emax, exponent_digits;
    } cases[] = {
        {2, 53, -1021, true, 1024, 11},   // IEEE double
        {2, 24, -125, true, 128, 8},      // IEEE single
        {2, 53, -1021, false, 1025, 11},  // the same field without reserved infinities
        {2, 52, -1021, false, 1026, 11},  // an even bit count: no hidden bit to allow for
        {2, 24, -128, false, 126, 8},     // -emin a power of the base
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.digits << " " << c.minimum_exponent);
        const MaximumExponentLayout layout =
            maximum_exponent_layout(c.base, c.digits, c.minimum_exponent, c.ieee);
        EXPECT_EQ(layout.emax, c.emax);
        EXPECT_EQ(layout.exponent_digits, c.exponent_digits);
    }
}

}  // namespace
}  // namespace util
