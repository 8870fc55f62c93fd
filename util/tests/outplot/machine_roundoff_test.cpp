/*
 * Runs the roundoff check in double and single precision and checks that it returns left and q and
 * prints nothing. check_roundoff is then given custom addition functions to reach its warning and
 * its fatal path. The fatal path runs in a death-test child with standard output moved to standard
 * error, so its text can be matched. Last, the machine-constant lookups must give IEEE values
 * without output, and the probe helpers must give back their operand or the plain arithmetic
 * result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "../../src/machine_probe_arithmetic.hpp"
#include "../../src/machine_probes.hpp"
#include "../../src/machine_roundoff_check.hpp"
#include "test_support/case_text.hpp"
#include "util/machine_constants.hpp"

// outplot's build of the machine constants: operands through the scratch cells and the
// roundoff check, on the IEEE arithmetic of the test machine and on stand-in additions.

namespace util {
namespace {

// The indent is 14 blanks; continuation lines of the warning and of the fatal message begin with
// it.
const std::string indent = " " + std::string(13, ' ');
const std::string advice = indent + "Use compilation keys which flush underflow to zero.\n" + indent +
                           "For example g++ -ffast-math (its start-up code sets flush-to-zero).\n";

// x and base are the inputs; left and q are the expected outputs.
struct CheckCase {
    double x;
    int base;
    double left;
    double q;
};

// gtest prints a failing parameter through this function, showing x through test_support::exact.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << "x " << test_support::exact(c.x) << ", base " << c.base; }

// Gives the two cases of each suite distinct names, base_2 and base_16.
std::string base_name(const testing::TestParamInfo<CheckCase>& info) {
    return "base_" + std::to_string(info.param.base);
}

class DoubleRoundoffCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(DoubleRoundoffCheck, FindsTheLastExactSuccessorSilently) {
    const CheckCase& c = GetParam();
    double left = 0;
    double q = 0;
    testing::internal::CaptureStdout();
    X02MDC7(c.x, c.base, left, q);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(q, c.q);
    EXPECT_EQ(left, c.left);
}

// In double precision with base 2, x = 2^-52 gives left = 2^-53 and q = 2^53 - 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleRoundoffCheck,
    testing::Values(CheckCase{std::ldexp(1.0, -52), 2, std::ldexp(1.0, -53), std::ldexp(1.0, 53) - 1},
                    // As the base probe calls it: the search for q runs and bisects.
                    CheckCase{0.3 / std::ldexp(1.0, 53), 16, std::ldexp(1.0, -53), std::ldexp(1.0, 53) - 1}),
    base_name);

class SingleRoundoffCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(SingleRoundoffCheck, FindsTheLastExactSuccessorSilently) {
    const CheckCase& c = GetParam();
    float left = 0;
    float q = 0;
    testing::internal::CaptureStdout();
    X02MDCS7(static_cast<float>(c.x), c.base, left, q);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(q, static_cast<float>(c.q));
    EXPECT_EQ(left, static_cast<float>(c.left));
}

// The same cases in single precision: 2^-23 gives left 2^-24 and q 2^24 - 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleRoundoffCheck,
    testing::Values(CheckCase{std::ldexp(1.0, -23), 2, std::ldexp(1.0, -24), std::ldexp(1.0, 24) - 1},
                    CheckCase{0.3 / std::ldexp(1.0, 24), 16, std::ldexp(1.0, -24), std::ldexp(1.0, 24) - 1}),
    base_name);

// Single precision whose additions of 1 beyond 2^24 step up by 2, as round-half-up would.
float rounding_up_sum(float a, float b) {
    // Only 1 added to a value of at least 2^24 is changed, e.g. 2^24 + 1 gives 2^24 + 2. Other
    // sums are formed in double and rounded to float.
    if (b == 1 && a >= std::ldexp(1.0f, 24)) return a + 2;
    return static_cast<float>(static_cast<double>(a) + b);
}

TEST(RoundoffCheckWarnings, AddingOneTwiceUnlikeOnce) {
    float left = 0;
    testing::internal::CaptureStdout();
    // With this sum the check prints the warning and the advice, yet still returns 2^24 - 1.
    const float q = check_roundoff<float>(0.3f / std::ldexp(1.0f, 24), 16, left, rounding_up_sum);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " X02MDCS7 -W- Strange floating roundoff...\n" + advice);
    EXPECT_EQ(q, std::ldexp(1.0f, 24) - 1);
}

// Double precision whose differences of two large numbers always come out as 8, so that the
// bisection cannot narrow its interval.
double stuck_width_sum(double a, double b) {
    // Sums of a value above 1e10 and one below -1e10 whose true result exceeds 1.5 return 8. All
    // other sums are exact.
    if (a > 1e10 && b < -1e10 && a + b > 1.5) return 8;
    return a + b;
}

void check_with_output_on_stderr() {
    // This runs in the EXPECT_EXIT child, whose standard error is what the death test matches.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    double left = 0;
    check_roundoff<double>(0.3 / std::ldexp(1.0, 53), 16, left, stuck_width_sum);
}

TEST(RoundoffCheckDeathTest, UncontrolledRoundoffEndsTheProgram) {
    // The check must exit with code 1 after printing the fatal line, the advice ending in
    // "flush-to-zero).", and the STOP line.
    EXPECT_EXIT(check_with_output_on_stderr(), testing::ExitedWithCode(1),
                "^ X02MDC7 --F- Uncontrolled denormalized floating roundoff\\.\n.*flush-to-zero\\)\\.\n"
                "STOP  FATAL ERROR\n$");
}

TEST(OutplotMachineConstants, TakeTheChecksResults) {
    testing::internal::CaptureStdout();
    // Codes 1 and 10 return the same values the roundoff check finds for double, and the
    // single-precision lookups do the same for float.
    EXPECT_EQ(x02rmdc(1), std::ldexp(1.0, -53));
    EXPECT_EQ(x02rmdc(10), std::ldexp(1.0, 53) - 1);
    EXPECT_EQ(x02imdc(17), 18);  // 18! < 2^53 <= 19!
    EXPECT_EQ(x02rmdcs(1), std::ldexp(1.0f, -24));
    EXPECT_EQ(x02rmdcs(10), std::ldexp(1.0f, 24) - 1);
    EXPECT_EQ(x02imdcs(17), 10);  // 10! < 2^24 <= 11!
    EXPECT_EQ(x02imdc(1), 2);
    EXPECT_EQ(x02imdcs(2), 24);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(OutplotMachineConstants, CodeElevenIsStillWrong) {
    testing::internal::CaptureStdout();
    // Code 11 gives the same value as code 2 and prints the wrong-code line.
    EXPECT_EQ(x02rmdc(11), x02rmdc(2));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " X02RMDC --E- Wrong action code.\n");
}

TEST(RoundTrips, GiveTheValuesBack) {
    // The values include zero, a large negative number and the smallest subnormal, 2^-1074. Each
    // must pass the stores and probes unchanged.
    for (const double value : {0.0, 0.1, -3.5e300, std::ldexp(1.0, -1074)}) {
        EXPECT_EQ(A01STO1(value), value);
        EXPECT_EQ(A01STOS1(static_cast<float>(value)), static_cast<float>(value));
        EXPECT_EQ(probe_sum(value, 1.0), value + 1.0);
        EXPECT_EQ(probe_product(value, 2.0), value * 2.0);
        EXPECT_EQ(probe_quotient(value, 4.0), value / 4.0);
    }
    EXPECT_EQ(probe_sum(1.5f, 2.25f), 3.75f);
    EXPECT_EQ(probe_product(1.5f, 2.0f), 3.0f);
    EXPECT_EQ(probe_quotient(3.0f, 4.0f), 0.75f);
}

}  // namespace
}  // namespace util
