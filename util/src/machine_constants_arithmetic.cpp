/*
 * Carries out the probe arithmetic through volatile locals, so that each operand and result is
 * stored in the type's precision instead of being kept in a register or folded. The operands of
 * sums take a round trip through the static scratch cells only when
 * build_variant().roundoff_guards is set. Quotients and products always take that trip, and
 * a01bop1 and a01bops1 reach an operation only through a volatile pointer.
 */
#include "machine_probe_arithmetic.hpp"
#include "util/build_variant.hpp"

namespace util {

namespace {

template <class Real>
Real stored_sum(Real a, Real b) {
    // The volatile locals force a store of each operand and of the sum, so no wider intermediate
    // survives.
    const volatile Real left = a;
    const volatile Real right = b;
    const volatile Real sum = left + right;
    return sum;
}

template <class Real>
Real call_stored(Real (*operation)(Real, Real), Real a, Real b) {
    // A volatile pointer keeps the compiler from resolving and inlining the operation.
    Real (*const volatile call)(Real, Real) = operation;
    const volatile Real left = a;
    const volatile Real right = b;
    const volatile Real result = call(left, right);
    return result;
}

// The scratch cells of the round trips; they hold the last value stored.
volatile double double_cell = 0;
volatile float single_cell = 0;

}  // namespace

double A01STO1(double a) {
    // The value is written to the volatile cell and read back, so the caller gets it rounded to
    // double.
    double_cell = a;
    return double_cell;
}

float A01STOS1(float a) {
    single_cell = a;
    return single_cell;
}

double a01sum2(double a, double b) {
    // Without the guards the operands go straight to stored_sum and skip the cell.
    if (build_variant().roundoff_guards) return stored_sum(A01STO1(a), A01STO1(b));
    return stored_sum(a, b);
}

float a01sums2(float a, float b) {
    if (build_variant().roundoff_guards) return stored_sum(A01STOS1(a), A01STOS1(b));
    return stored_sum(a, b);
}

double A01DIV2(double a, double b) {
    // Unlike the sums, the operands here take the cell round trip whatever the build variant.
    const volatile double quotient = A01STO1(a) / A01STO1(b);
    return quotient;
}

float A01DIVS2(float a, float b) {
    const volatile float quotient = A01STOS1(a) / A01STOS1(b);
    return quotient;
}

double A01MUL2(double a, double b) {
    const volatile double product = A01STO1(a) * A01STO1(b);
    return product;
}

float A01MULS2(float a, float b) {
    const volatile float product = A01STOS1(a) * A01STOS1(b);
    return product;
}

// The operation is called through call_stored, which hides it behind a volatile pointer.
double a01bop1(double (*operation)(double, double), double a, double b) {
    return call_stored(operation, a, b);
}

float a01bops1(float (*operation)(float, float), float a, float b) {
    return call_stored(operation, a, b);
}

}  // namespace util
