#pragma once

#include <optional>

// The regularised upper incomplete gamma function, the goodness-of-fit probability of a
// chi-square fit.

namespace numerics {

// Q(a, x) = Gamma(a, x) / Gamma(a): the probability that a chi-square with 2a degrees of
// freedom exceeds 2x. nullopt, never a halt or an exception, for an argument outside the
// function's domain: a <= 0, x < 0, or either of them not finite.
std::optional<double> gammq(double a, double x);

}  // namespace numerics
