/*
 * Binds the single-precision family of machine-constant entry points to the same templates as the
 * double family, with float as the type. Kept results are probed on the first call, and each
 * family holds its own copies because the template statics differ by type.
 */
#include "machine_gamma_range.hpp"
#include "machine_probe_steps.hpp"
#include "machine_probes.hpp"
#include "machine_requests.hpp"
#include "machine_roundoff_check.hpp"
#include "util/machine_constants.hpp"

// The single-precision family of machine constants and its probes.

namespace util {

// The limits are probed once on the first call and then returned from a static.
const PrecisionLimits<float>& x02mdcs1() { return precision_limits<float>(); }

const ArithmeticModel& x02mdcs2() { return arithmetic_model<float>(); }

MinimumExponent<float> x02mdcs3(int base, int digits) { return minimum_exponent<float>(base, digits); }

int x02mdcs4(float start, int base) { return underflow_exponent(start, base); }

MaximumExponent<float> x02mdcs5(int base, int digits, int minimum_exponent, bool ieee) {
    return maximum_exponent<float>(base, digits, minimum_exponent, ieee);
}

const GammaArgumentRange<float>& x02mdcs6() { return gamma_argument_range<float>(); }

float x02rmdcs(int code) { return real_constant<float>(code); }

int x02imdcs(int code) { return integer_constant<float>(code); }

// The float overload of probe_sum serves as the addition, so every observed sum is rounded to
// single precision.
void X02MDCS7(float x, int base, float& left, float& q) { q = check_roundoff<float>(x, base, left, probe_sum); }

}  // namespace util
