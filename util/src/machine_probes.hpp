#pragma once

#include <string_view>

// The probes behind the machine constants, one family per floating type: double
// (x02mdc1 .. x02mdc6) and single precision (x02mdcs1 .. x02mdcs6).

namespace util {

// Base, digits and rounding of the arithmetic.
struct ArithmeticModel {
    int base;
    int digits;   // digits of the base in a mantissa
    bool rounds;  // additions round to nearest
    bool ieee;    // ties of additions round to even, as IEEE arithmetic does
};

// The minimum exponent, of a mantissa in [1/base, 1), and the number it gives.
template <class Real>
struct MinimumExponent {
    int exponent;
    Real smallest;  // base^(exponent - 1), the smallest positive normalised number
    bool ieee;      // the underflow is gradual, as in IEEE arithmetic
};

// The maximum exponent and the number it gives.
template <class Real>
struct MaximumExponent {
    int exponent;  // the largest number is (1 - base^-digits) base^(exponent + 1)
    Real largest;
    int exponent_digits;  // base digits of the exponent field
};

template <class Real>
struct PrecisionLimits {
    Real epsilon;  // right relative precision: the smallest power of the base with 1 + it > 1
    Real smallest;
    Real largest;
    Real safe_large;  // its reciprocal survives a logarithm and an exponential
    int decimal_digits;
};

template <class Real>
struct GammaArgumentRange {
    Real smallest;
    Real largest;
};

// The routine names the messages of each family carry.
template <class Real>
struct FamilyNames;

template <>
struct FamilyNames<double> {
    static constexpr std::string_view precision_probe = "X02MDC1";
    static constexpr std::string_view minimum_exponent_probe = "X02MDC3";
    static constexpr std::string_view gamma_probe = "X02MDC6";
    static constexpr std::string_view real_request = "X02RMDC";
    static constexpr std::string_view integer_request = "X02IMDC";
    static constexpr std::string_view roundoff_check = "X02MDC7";
};

template <>
struct FamilyNames<float> {
    static constexpr std::string_view precision_probe = "X02MDCS1";
    static constexpr std::string_view minimum_exponent_probe = "X02MDCS3";
    static constexpr std::string_view gamma_probe = "X02MDCS6";
    static constexpr std::string_view real_request = "X02RMDCS";
    static constexpr std::string_view integer_request = "X02IMDCS";
    static constexpr std::string_view roundoff_check = "X02MDCS7";
};

// Kept after the first call: precision limits, arithmetic model, Gamma argument range.
const PrecisionLimits<double>& x02mdc1();
const ArithmeticModel& x02mdc2();
// Computed afresh at every call.
MinimumExponent<double> x02mdc3(int base, int digits);
// The exponent at which repeated division of `start` by the base underflows.
int x02mdc4(double start, int base);
MaximumExponent<double> x02mdc5(int base, int digits, int minimum_exponent, bool ieee);
// Ends the program when a bound of the range cannot be found.
const GammaArgumentRange<double>& x02mdc6();
// outplot's check of the floating roundoff near 1/x (x a relative precision): returns q, the
// largest number to which 1 can still be added exactly, and sets left to 1/(q + 1). Warns
// about an arithmetic that keeps wider intermediates or loses precision gradually; ends the
// program when the search for q does not converge.
void X02MDC7(double x, int base, double& left, double& q);

const PrecisionLimits<float>& x02mdcs1();
const ArithmeticModel& x02mdcs2();
MinimumExponent<float> x02mdcs3(int base, int digits);
int x02mdcs4(float start, int base);
MaximumExponent<float> x02mdcs5(int base, int digits, int minimum_exponent, bool ieee);
const GammaArgumentRange<float>& x02mdcs6();
void X02MDCS7(float x, int base, float& left, float& q);

}  // namespace util
