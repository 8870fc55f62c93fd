#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "machine_probe_steps.hpp"
#include "machine_probes.hpp"
#include "util/messages.hpp"
#include "util/stop.hpp"

// The range of arguments over which the Gamma function neither underflows nor overflows,
// from Stirling's formula solved by Newton's method in the family's precision.

namespace util {

// Iterates x := step(x) from `start` until two successive values differ by less than
// 0.005; nothing when that takes more than 10 steps.
template <class Real, class Step>
std::optional<Real> newton_root(Real start, Step step) {
    constexpr int most_steps = 10;
    Real x = start;
    for (int i = 0; i < most_steps; ++i) {
        const Real previous = x;
        x = step(x);
        if (std::abs(x - previous) < static_cast<Real>(0.005)) return x;
    }
    return std::nullopt;
}

[[noreturn]] inline void gamma_bound_not_found(std::string_view probe, std::string_view bound) {
    i05mes(message_head(probe, 'E') + "Unable to find " + std::string(bound) +
           " argument of Gamma function.");
    stop_on_error(" FATAL ERROR");
}

// The range for an arithmetic whose smallest and largest numbers are given; ends the
// program when a bound does not converge.
template <class Real>
GammaArgumentRange<Real> find_gamma_argument_range(Real smallest, Real largest) {
    const Real half = static_cast<Real>(0.5);
    const Real log_smallest = std::log(smallest);
    const Real log_largest = std::log(largest);

    // Root of (x + 1/2) ln x - x - 0.2258 + ln(smallest): |Gamma(-x)| reaches the smallest number.
    const std::optional<Real> lower = newton_root<Real>(-log_smallest, [&](Real x) {
        const Real log_x = std::log(x);
        return x - x * ((x + half) * log_x - x - static_cast<Real>(0.2258) + log_smallest) /
                       (x * log_x + half);
    });
    if (!lower) gamma_bound_not_found(FamilyNames<Real>::gamma_probe, "minimum");

    // Root of (x - 1/2) ln x - x + 0.9189 - ln(largest): Gamma(x) reaches the largest number.
    const std::optional<Real> upper = newton_root<Real>(log_largest, [&](Real x) {
        const Real log_x = std::log(x);
        return x - x * ((x - half) * log_x - x + static_cast<Real>(0.9189) - log_largest) /
                       (x * log_x - half);
    });
    if (!upper) gamma_bound_not_found(FamilyNames<Real>::gamma_probe, "maximum");

    const Real hundredth = static_cast<Real>(0.01);
    const Real largest_argument = *upper - hundredth;
    return {std::max(hundredth - *lower, Real(1) - largest_argument), largest_argument};
}

template <class Real>
const GammaArgumentRange<Real>& gamma_argument_range() {
    static const GammaArgumentRange<Real> kept = [] {
        const PrecisionLimits<Real>& limits = precision_limits<Real>();
        return find_gamma_argument_range<Real>(limits.smallest, limits.largest);
    }();
    return kept;
}

}  // namespace util
