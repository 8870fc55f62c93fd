#pragma once

// The additions of the machine-constant probes. Each sum is handed to an operation that
// the compiler cannot see through (a call through a stored function pointer, with operands
// and result kept in volatile variables of the family's precision), so that every
// intermediate is rounded to that precision and none is folded in advance by the optimiser.

namespace util {

// a + b in double and in single precision.
[[gnu::noinline]] double a01sum2(double a, double b);
[[gnu::noinline]] float a01sums2(float a, float b);

// Calls the two-operand operation on a and b and returns its result.
[[gnu::noinline]] double a01bop1(double (*operation)(double, double), double a, double b);
[[gnu::noinline]] float a01bops1(float (*operation)(float, float), float a, float b);

// The probe addition of each family: a01bop1 with a01sum2, or their single twins.
inline double probe_sum(double a, double b) { return a01bop1(a01sum2, a, b); }
inline float probe_sum(float a, float b) { return a01bops1(a01sums2, a, b); }

}  // namespace util
