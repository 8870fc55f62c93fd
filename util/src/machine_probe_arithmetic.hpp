#pragma once

// The arithmetic of the machine-constant probes. Each sum is handed to an operation that
// the compiler cannot see through (a call through a stored function pointer, with operands
// and result kept in volatile variables of the family's precision), so that every
// intermediate is rounded to that precision and none is folded in advance by the optimiser.
// In outplot's build each operand also makes a round trip through a scratch cell in static
// storage before it is used.

namespace util {

// Stores a in the scratch cell of its precision and returns the stored value.
[[gnu::noinline]] double A01STO1(double a);
[[gnu::noinline]] float A01STOS1(float a);

// a + b in double and in single precision.
[[gnu::noinline]] double a01sum2(double a, double b);
[[gnu::noinline]] float a01sums2(float a, float b);

// a / b and a * b with both operands taken through the scratch cell.
[[gnu::noinline]] double A01DIV2(double a, double b);
[[gnu::noinline]] float A01DIVS2(float a, float b);
[[gnu::noinline]] double A01MUL2(double a, double b);
[[gnu::noinline]] float A01MULS2(float a, float b);

// Calls the two-operand operation on a and b and returns its result.
[[gnu::noinline]] double a01bop1(double (*operation)(double, double), double a, double b);
[[gnu::noinline]] float a01bops1(float (*operation)(float, float), float a, float b);

// The probe operations of each family: a01bop1 with a01sum2 (A01DIV2, A01MUL2), or their
// single twins.
inline double probe_sum(double a, double b) { return a01bop1(a01sum2, a, b); }
inline float probe_sum(float a, float b) { return a01bops1(a01sums2, a, b); }
inline double probe_quotient(double a, double b) { return a01bop1(A01DIV2, a, b); }
inline float probe_quotient(float a, float b) { return a01bops1(A01DIVS2, a, b); }
inline double probe_product(double a, double b) { return a01bop1(A01MUL2, a, b); }
inline float probe_product(float a, float b) { return a01bops1(A01MULS2, a, b); }

}  // namespace util
