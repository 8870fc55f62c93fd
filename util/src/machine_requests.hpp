#pragma once

#include <array>
#include <climits>
#include <cmath>
#include <limits>

#include "machine_gamma_range.hpp"
#include "machine_probe_arithmetic.hpp"
#include "machine_probe_steps.hpp"
#include "machine_probes.hpp"
#include "machine_roundoff_check.hpp"
#include "util/build_variant.hpp"
#include "util/messages.hpp"

// The two requests of each family: real and integer constants, derived from the probes
// at the first request and then only looked up.

namespace util {

// Real code 10 exists only in outplot's build.
inline int real_code_count() { return build_variant().roundoff_guards ? 10 : 9; }

template <class Real>
std::array<Real, 10> real_constant_table() {
    const PrecisionLimits<Real>& limits = precision_limits<Real>();
    const ArithmeticModel& model = arithmetic_model<Real>();
    const GammaArgumentRange<Real>& gamma = gamma_argument_range<Real>();
    // The left precision is eps/base unless 1 - eps/base cannot be told from 1.
    Real left = limits.epsilon / static_cast<Real>(model.base);
    if (probe_sum(Real(1), -left) == 1) left = limits.epsilon;
    // outplot's build takes the left precision from the roundoff check, and its q as code 10.
    Real q = 0;
    if (build_variant().roundoff_guards) roundoff_check(limits.epsilon, model.base, left, q);
    return {left,           limits.epsilon, limits.smallest,
            limits.largest, limits.safe_large, gamma.smallest,
            gamma.largest,  std::log(limits.safe_large), std::log10(limits.safe_large), q};
}

template <class Real>
Real real_constant(int code) {
    static const std::array<Real, 10> table = real_constant_table<Real>();
    constexpr int epsilon_code = 2;
    if (code < 1 || code > real_code_count()) {
        i05mes(message_head(FamilyNames<Real>::real_request, 'E') + "Wrong action code.");
        code = epsilon_code;
    }
    return table[static_cast<std::size_t>(code - 1)];
}

// How often `value` can be divided by `base` before it reaches 0.
inline int digit_count(int value, int base) {
    int count = 0;
    for (; value != 0; value /= base) ++count;
    return count;
}

// The largest n with n! below `bound`. Factorials up to 22! are exact in double precision.
inline int largest_factorial_argument_below(double bound) {
    int n = 0;
    double factorial = 1;
    while (factorial * (n + 1) < bound) {
        ++n;
        factorial *= n;
    }
    return n;
}

inline constexpr int unused_integer_code = 11;

template <class Real>
std::array<int, 18> integer_constant_table() {
    const PrecisionLimits<Real>& limits = precision_limits<Real>();
    const ArithmeticModel& model = arithmetic_model<Real>();
    const MinimumExponent<Real> lower = minimum_exponent<Real>(model.base, model.digits);
    const MaximumExponent<Real> upper =
        maximum_exponent<Real>(model.base, model.digits, lower.exponent, lower.ieee || model.ieee);
    const GammaArgumentRange<Real>& gamma = gamma_argument_range<Real>();
    constexpr int largest_integer = std::numeric_limits<int>::max();
    // Code 17 bounds n! by 10^(code 4) - 1, in outplot's build by the q of the roundoff check.
    double factorial_bound = std::pow(10.0, limits.decimal_digits);
    if (build_variant().roundoff_guards) {
        Real left = 0;
        Real q = 0;
        roundoff_check(limits.epsilon, model.base, left, q);
        factorial_bound = static_cast<double>(q) + 1;
    }
    const auto truncated = [](Real x) { return static_cast<int>(x); };
    return {model.base,
            model.digits,
            upper.exponent_digits,
            limits.decimal_digits,
            lower.exponent,
            upper.exponent,
            truncated(std::log(limits.smallest)),
            truncated(std::log(limits.largest)),
            truncated(std::log10(limits.smallest)),
            truncated(std::log10(limits.largest)),
            0,  // unused_integer_code
            largest_integer,
            digit_count(largest_integer, 10),
            digit_count(largest_integer, model.base),
            static_cast<int>(sizeof(int) * CHAR_BIT),
            truncated(gamma.largest) - 1,
            // n! not above the bound less 1 and not above the largest integer, all whole numbers.
            largest_factorial_argument_below(factorial_bound),
            largest_factorial_argument_below(static_cast<double>(largest_integer) + 1)};
}

template <class Real>
int integer_constant(int code) {
    static const std::array<int, 18> table = integer_constant_table<Real>();
    if (code < 1 || code > static_cast<int>(table.size()) || code == unused_integer_code) {
        i05mes(message_head(FamilyNames<Real>::integer_request, 'E') + "Wrong argument value.");
        return 0;
    }
    return table[static_cast<std::size_t>(code - 1)];
}

}  // namespace util
