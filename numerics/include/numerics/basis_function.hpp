#pragma once

#include <algorithm>
#include <array>
#include <cmath>

// The basis function K0 of the indirect transform, tabulated over x = s*r: every system
// type's unsmeared kernel is a function of that single product, so all kernel elements
// come from one table and a linear interpolation in it.

namespace numerics {

// The `form` block: K0 on an equidistant grid, with the power of r that multiplies it.
// Invariants kept by whoever fills it: 2 <= ntab <= capacity and rstep == 1/step.
struct BasisFunctionTable {
    static constexpr int capacity = 2500;

    // tab[i] = K0(i * step), i = 0 .. ntab - 1.
    std::array<double, capacity> tab{};
    int ntab = capacity;
    // Power of r that multiplies K0 in the design matrix, the forward transform and
    // the Rg/I(0) sums.
    int ipow = 0;
    double step = 0.0;
    // Kept beside `step` so that every lookup multiplies instead of dividing.
    double rstep = 0.0;
};

// Truncates a position measured in grid steps to a 0-based interval index in [0, last].
// Positions below 1 (also NaN) give 0, positions at or beyond `last` give `last`; the
// comparison is made before the conversion so that no argument can overflow the integer.
inline int clamped_index(double position, int last) {
    if (!(position >= 1.0)) return 0;
    if (position >= last) return last;
    return static_cast<int>(position);
}

// Basis-function lookup K0(|x|): linear interpolation in the table; beyond the end of
// the table the last interval is extended linearly.
inline double fp(const BasisFunctionTable& form, double x) {
    x = std::abs(x);
    const int last_interval = std::clamp(form.ntab, 2, BasisFunctionTable::capacity) - 2;
    const int i = clamped_index(x * form.rstep, last_interval);
    const double left = form.tab[i];
    return left + (form.tab[i + 1] - left) * (x - i * form.step) * form.rstep;
}

// x to the integer power n by repeated squaring, the way integer powers of r enter the
// kernel sums (the same products as the compiler's own integer power).
inline double integer_power(double x, int n) {
    unsigned int remaining =
        n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    double result = (remaining % 2u) != 0u ? x : 1.0;
    while ((remaining >>= 1u) != 0u) {
        x *= x;
        if ((remaining % 2u) != 0u) result *= x;
    }
    return n < 0 ? 1.0 / result : result;
}

}  // namespace numerics
