#pragma once

#include <cmath>
#include <string>
#include <type_traits>

#include "machine_probe_arithmetic.hpp"
#include "machine_probes.hpp"
#include "util/messages.hpp"
#include "util/stop.hpp"

// The check of the floating roundoff that outplot's build runs while it determines the
// machine constants. Near the precision limit, adding 1 to a number q must either be exact
// or not at all, and adding 1 twice must behave as adding it once; arithmetic that keeps
// wider intermediates, or that loses precision gradually near underflow, fails that. The
// additions are those of the probes (or a stand-in a test hands in).

namespace util {

// Three-line message of the check; the last line names a switch that flushes underflow.
template <class Real>
void report_roundoff(char severity, std::string_view text) {
    const std::string indent(13, ' ');
    i05mes(message_head(FamilyNames<Real>::roundoff_check, severity) + std::string(text) + "/&@" + indent +
           "Use compilation keys which flush underflow to zero./&@" + indent +
           "For example g++ -ffast-math (its start-up code sets flush-to-zero).");
}

// With sum the addition A: returns q, the largest number to which 1 can be added exactly
// (found near 1/x), and sets left to 1/(q + 1).
template <class Real>
Real check_roundoff(Real x, int base, Real& left, Real (*sum)(Real, Real)) {
    const Real one = 1;
    const Real radix = static_cast<Real>(base);
    const auto adds_one_exactly = [&](Real value) { return sum(sum(value, one), -value) == one; };

    Real r = std::abs(probe_quotient(x, radix));
    if (sum(one, -r) == one) r = x;
    Real q = sum(probe_quotient(one, r), -one);

    // Single precision also needs the step above q to be exactly 1 before it trusts q.
    bool settled = sum(q, one) > q;
    if constexpr (std::is_same_v<Real, float>) settled = settled && adds_one_exactly(q);
    if (!settled) {
        Real hi = q;
        const Real shrink = std::abs(probe_quotient(one, radix));
        do {
            q = probe_product(q, shrink);
        } while (!adds_one_exactly(q));
        Real lo = q;
        if (hi - lo > 1) {
            Real previous_width = 0;
            Real width = 0;
            do {
                const Real mid = (lo + hi) * Real(0.5);
                if (adds_one_exactly(mid)) {
                    lo = mid;
                } else {
                    hi = mid;
                }
                width = sum(hi, -lo);
                if (width == previous_width) {
                    report_roundoff<Real>('F', "Uncontrolled denormalized floating roundoff.");
                    stop_on_error(" FATAL ERROR");
                }
                previous_width = width;
            } while (width > 1);
            q = lo;
        }
        if (!adds_one_exactly(q)) report_roundoff<Real>('W', "Denormalized floating roundoff.");
        const Real above = sum(q, one);
        if (sum(sum(above, one), -above) != 0) report_roundoff<Real>('W', "Strange floating roundoff...");
    }
    left = probe_quotient(one, sum(q, one));
    return q;
}

// The check of each family as the machine-constant routines run it.
inline void roundoff_check(double x, int base, double& left, double& q) { X02MDC7(x, base, left, q); }
inline void roundoff_check(float x, int base, float& left, float& q) { X02MDCS7(x, base, left, q); }

}  // namespace util
