/*
 * Binds the double family of machine-constant entry points to the shared templates, so double and
 * single precision run the same probing code. The kept results come from static locals inside
 * those templates and are probed on the first call. The other entry points compute afresh from
 * their arguments.
 */
#include "machine_gamma_range.hpp"
#include "machine_probe_steps.hpp"
#include "machine_probes.hpp"
#include "machine_requests.hpp"
#include "machine_roundoff_check.hpp"
#include "util/machine_constants.hpp"

// The double-precision family of machine constants and its probes.

namespace util {

// The limits are probed once on the first call and then returned from a static.
const PrecisionLimits<double>& x02mdc1() { return precision_limits<double>(); }

const ArithmeticModel& x02mdc2() { return arithmetic_model<double>(); }

MinimumExponent<double> x02mdc3(int base, int digits) { return minimum_exponent<double>(base, digits); }

int x02mdc4(double start, int base) { return underflow_exponent(start, base); }

MaximumExponent<double> x02mdc5(int base, int digits, int minimum_exponent, bool ieee) {
    return maximum_exponent<double>(base, digits, minimum_exponent, ieee);
}

const GammaArgumentRange<double>& x02mdc6() { return gamma_argument_range<double>(); }

double x02rmdc(int code) { return real_constant<double>(code); }

int x02imdc(int code) { return integer_constant<double>(code); }

// The double overload of probe_sum serves as the addition. left is set through its reference and q
// receives the result.
void X02MDC7(double x, int base, double& left, double& q) { q = check_roundoff<double>(x, base, left, probe_sum); }

}  // namespace util
