#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "machine_probe_arithmetic.hpp"
#include "machine_probes.hpp"
#include "machine_roundoff_check.hpp"
#include "util/build_variant.hpp"
#include "util/messages.hpp"

// The probing of an arithmetic (Malcolm's method as refined by Gentleman and Marovich),
// written once for both floating types. Every addition whose rounding the method observes
// goes through probe_sum, so that it is made in the type's precision at run time.

namespace util {

// The minimum exponent chosen from the underflow exponents of 1, -1, 1 + base^-3 and
// -(1 + base^-3).
struct MinimumExponentChoice {
    int exponent;
    bool ieee;      // the four exponents show gradual underflow
    bool doubtful;  // they fit no known arithmetic: the exponent is a guess
};
MinimumExponentChoice choose_minimum_exponent(int positive_one, int negative_one,
                                              int positive_near_one, int negative_near_one,
                                              int digits);

struct MaximumExponentLayout {
    int emax;  // the largest number is (1 - base^-digits) base^emax
    int exponent_digits;
};
MaximumExponentLayout maximum_exponent_layout(int base, int digits, int minimum_exponent, bool ieee);

template <class Real>
Real integer_power(int base, int exponent) {
    Real power = 1;
    for (int i = 0; i < exponent; ++i) power *= static_cast<Real>(base);
    return power;
}

template <class Real>
ArithmeticModel probe_arithmetic_model() {
    const Real one = 1;
    // a: the first power of two whose successor is not exact.
    Real a = 1;
    Real c = 1;
    while (c == one) {
        a *= 2;
        c = probe_sum(probe_sum(a, one), -a);
    }
    if (build_variant().roundoff_guards) {
        // A wider register can make the successor look exact beyond the precision.
        Real left = 0;
        Real q = 0;
        roundoff_check(Real(0.3) / a, 16, left, q);
        a = std::min(a, probe_sum(q, one));
    }
    // b: the first power of two that changes a; the step it makes is the base.
    Real b = 1;
    c = probe_sum(a, b);
    while (c == a) {
        b *= 2;
        c = probe_sum(a, b);
    }
    const Real above_a = c;
    const int base = static_cast<int>(probe_sum(above_a, -a) + Real(0.25));

    const Real radix = static_cast<Real>(base);
    const Real half_base = radix / 2;
    const Real hundredth = radix / 100;
    const bool rounds = probe_sum(probe_sum(half_base, -hundredth), a) == a &&
                        probe_sum(probe_sum(half_base, hundredth), a) != a;
    // A tie rounds to even: down from a, up from its successor.
    const bool ieee = rounds && probe_sum(half_base, a) == a && probe_sum(half_base, above_a) > above_a;

    int digits = 0;
    Real power = 1;
    c = 1;
    while (c == one) {
        ++digits;
        power *= radix;
        c = probe_sum(probe_sum(power, one), -power);
    }
    return {base, digits, rounds, ieee};
}

template <class Real>
const ArithmeticModel& arithmetic_model() {
    static const ArithmeticModel kept = probe_arithmetic_model<Real>();
    return kept;
}

// b added to itself `times` times.
template <class Real>
Real repeated_sum(Real b, int times) {
    Real sum = 0;
    for (int i = 0; i < times; ++i) sum = probe_sum(sum, b);
    return sum;
}

template <class Real>
int underflow_exponent(Real start, int base) {
    const Real zero = 0;
    const Real radix = static_cast<Real>(base);
    const Real reciprocal = Real(1) / radix;
    Real previous = start;
    Real next = probe_sum(previous * reciprocal, zero);
    Real multiplied_back = previous;
    Real divided_back = previous;
    Real next_summed = previous;
    Real reciprocal_summed = previous;
    int exponent = 1;
    // Divide while dividing and multiplying back, both ways, still gives the value back.
    while (multiplied_back == previous && divided_back == previous && next_summed == previous &&
           reciprocal_summed == previous) {
        --exponent;
        previous = next;
        next = probe_sum(previous / radix, zero);
        multiplied_back = probe_sum(next * radix, zero);
        next_summed = repeated_sum(next, base);
        const Real by_reciprocal = probe_sum(previous * reciprocal, zero);
        divided_back = probe_sum(by_reciprocal / reciprocal, zero);
        reciprocal_summed = repeated_sum(by_reciprocal, base);
    }
    return exponent;
}

template <class Real>
MinimumExponent<Real> minimum_exponent(int base, int digits) {
    const Real zero = 0;
    const Real one = 1;
    const Real reciprocal = one / static_cast<Real>(base);
    Real small = one;
    for (int i = 0; i < 3; ++i) small = probe_sum(small * reciprocal, zero);
    const Real near_one = probe_sum(one, small);

    const MinimumExponentChoice choice =
        choose_minimum_exponent(underflow_exponent(one, base), underflow_exponent(-one, base),
                                underflow_exponent(near_one, base), underflow_exponent(-near_one, base),
                                digits);
    if (choice.doubtful) {
        i05mes(message_head(FamilyNames<Real>::minimum_exponent_probe, 'W') +
               "Minimum exponent value may be incorrect!");
    }
    Real smallest = one;
    for (int i = 0; i < 1 - choice.exponent; ++i) smallest = probe_sum(smallest * reciprocal, zero);
    return {choice.exponent, smallest, choice.ieee};
}

template <class Real>
MaximumExponent<Real> maximum_exponent(int base, int digits, int minimum_exponent, bool ieee) {
    const MaximumExponentLayout layout = maximum_exponent_layout(base, digits, minimum_exponent, ieee);
    const Real radix = static_cast<Real>(base);
    // 1 - base^-digits as the sum of (base - 1)/base^i; a last sum that rounds up to 1 is
    // replaced by the one before it.
    Real term = radix - 1;
    Real mantissa = 0;
    Real below_one = 0;
    for (int i = 0; i < digits; ++i) {
        term /= radix;
        if (mantissa < 1) below_one = mantissa;
        mantissa = probe_sum(mantissa, term);
    }
    if (mantissa >= 1) mantissa = below_one;
    for (int i = 0; i < layout.emax; ++i) mantissa = probe_sum(mantissa * radix, Real(0));
    return {layout.emax - 1, mantissa, layout.exponent_digits};
}

// The right relative precision, checked against 1/base^(digits - 1).
template <class Real>
Real probe_epsilon(const ArithmeticModel& model) {
    const Real one = 1;
    const Real half = one / 2;
    const Real radix = static_cast<Real>(model.base);
    const Real eps0 = one / integer_power<Real>(model.base, model.digits - 1);

    // |3 (2/3 - 1/2) - 1/2| is a rounding error of the order of the precision.
    const Real sixth = probe_sum(Real(2) / 3, -half);
    const Real third = probe_sum(sixth, sixth);
    Real b = std::abs(probe_sum(probe_sum(third, -half), sixth));
    if (b < eps0) b = eps0;
    // Each round takes for b what is left after about b/2 is added to 1/2 and taken away
    // again, until that rounding error stops shrinking.
    Real eps = one;
    while (b < eps && b > 0) {
        eps = b;
        Real c = probe_sum(half * eps, Real(32) * eps * eps);
        c = probe_sum(half, -c);
        b = probe_sum(half, c);
        c = probe_sum(half, -b);
        b = probe_sum(half, c);
    }
    eps = std::min(eps0, eps);
    while (probe_sum(probe_sum(one, eps), -one) == 0) eps *= 2;

    const Real ratio = eps / eps0;
    if (ratio > radix * radix || ratio < one / (radix * radix)) {
        // This warning alone is indented by one more blank.
        std::string warning(1, ' ');
        warning += message_head(FamilyNames<Real>::precision_probe, 'W');
        warning += "Unknown floating-point arithmetic.";
        i05mes(warning);
        eps = eps0;
    }
    return eps;
}

template <class Real>
bool reciprocal_survives(Real x) {
    return std::exp(std::log(Real(1) / x)) != 0;
}

// The candidate when `survives` holds for it; otherwise the largest value for which it
// holds, found by halving and then by bisection to the relative precision eps.
template <class Real>
Real largest_surviving(Real candidate, Real eps, bool (*survives)(Real)) {
    if (survives(candidate)) return candidate;
    Real bad = candidate;
    Real good = candidate / 2;
    while (!survives(good)) {
        bad = good;
        good /= 2;
    }
    for (;;) {
        const Real middle = (good + bad) / 2;
        if (eps * middle >= middle - good) return good;
        if (survives(middle)) {
            good = middle;
        } else {
            bad = middle;
        }
    }
}

template <class Real>
PrecisionLimits<Real> probe_precision_limits() {
    const Real one = 1;
    const ArithmeticModel& model = arithmetic_model<Real>();
    const Real eps = probe_epsilon<Real>(model);
    const int decimal_digits = static_cast<int>(std::abs(std::log10(eps)) + Real(0.5));

    const MinimumExponent<Real> lower = minimum_exponent<Real>(model.base, model.digits);
    const MaximumExponent<Real> upper =
        maximum_exponent<Real>(model.base, model.digits, lower.exponent, lower.ieee || model.ieee);

    // The smaller of the largest number and the reciprocal of the smallest, compared at a
    // lower scale so that the reciprocal cannot overflow.
    const Real scale = integer_power<Real>(model.base, upper.exponent / 2);
    const Real candidate = (one / scale) / lower.smallest < upper.largest / scale
                               ? one / lower.smallest
                               : upper.largest;
    return {eps, lower.smallest, upper.largest,
            largest_surviving<Real>(candidate, eps, reciprocal_survives<Real>), decimal_digits};
}

template <class Real>
const PrecisionLimits<Real>& precision_limits() {
    static const PrecisionLimits<Real> kept = probe_precision_limits<Real>();
    return kept;
}

}  // namespace util
