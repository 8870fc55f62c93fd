#include "machine_probe_arithmetic.hpp"

namespace util {

namespace {

template <class Real>
Real stored_sum(Real a, Real b) {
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

}  // namespace

double a01sum2(double a, double b) { return stored_sum(a, b); }

float a01sums2(float a, float b) { return stored_sum(a, b); }

double a01bop1(double (*operation)(double, double), double a, double b) {
    return call_stored(operation, a, b);
}

float a01bops1(float (*operation)(float, float), float a, float b) {
    return call_stored(operation, a, b);
}

}  // namespace util
