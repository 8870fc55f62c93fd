#include <algorithm>
#include <cstdlib>

#include "machine_probe_steps.hpp"

namespace util {

MinimumExponentChoice choose_minimum_exponent(int positive_one, int negative_one,
                                              int positive_near_one, int negative_near_one,
                                              int digits) {
    const int lower_of_ones = std::min(positive_one, negative_one);
    if (positive_one == negative_one && positive_near_one == negative_near_one) {
        // Both signs underflow alike (sign and magnitude); without gradual underflow all
        // four stop together.
        if (positive_one == positive_near_one) return {positive_one, false, false};
        // Gradual underflow: 1 + base^-3 stops three steps before 1, and 1 runs digits - 1
        // steps into the denormalised range.
        if (positive_near_one - positive_one == 3) return {positive_one + digits - 1, true, false};
        return {std::min(positive_one, positive_near_one), false, true};
    }
    if (positive_one == positive_near_one && negative_one == negative_near_one) {
        // Two's complement: the negative range reaches one step further.
        if (std::abs(positive_one - negative_one) == 1) {
            return {std::max(positive_one, negative_one), false, false};
        }
        return {lower_of_ones, false, true};
    }
    if (std::abs(positive_one - negative_one) == 1 && positive_near_one == negative_near_one) {
        // Two's complement with gradual underflow.
        if (positive_near_one - lower_of_ones == 3) {
            return {std::max(positive_one, negative_one) + digits - 1, false, false};
        }
        return {lower_of_ones, false, true};
    }
    return {std::min({positive_one, negative_one, positive_near_one, negative_near_one}), false, true};
}

MaximumExponentLayout maximum_exponent_layout(int base, int digits, int minimum_exponent, bool ieee) {
    // The exponent field holds at least -minimum_exponent; lower and upper are the powers
    // of the base around it.
    const int reach = -minimum_exponent;
    int lower = 1;
    int exponent_digits = 1;
    while (lower * base <= reach) {
        lower *= base;
        ++exponent_digits;
    }
    int upper = lower;
    if (lower != reach) {
        upper = lower * base;
        ++exponent_digits;
    }
    const int range = upper + minimum_exponent > -lower - minimum_exponent ? 2 * lower : 2 * upper;
    int emax = range + minimum_exponent - 1;
    // An odd count of bits for sign, exponent and mantissa points to a hidden mantissa
    // bit, which takes one exponent to represent zero; IEEE arithmetic keeps one more for
    // infinities and NaNs.
    if ((1 + exponent_digits + digits) % 2 == 1 && base == 2) --emax;
    if (ieee) --emax;
    return {emax, exponent_digits};
}

}  // namespace util
