#include "numerics/gammq.hpp"

#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>

namespace numerics {

namespace {

// Every error of the library becomes a returned value instead of an exception, so that
// nothing thrown can escape; a value that is not finite is then refused below.
using NoThrow = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
    boost::math::policies::rounding_error<boost::math::policies::errno_on_error>>;

}  // namespace

std::optional<double> gammq(double a, double x) {
    if (!std::isfinite(a) || !std::isfinite(x) || a <= 0 || x < 0) return std::nullopt;
    const double q = boost::math::gamma_q(a, x, NoThrow());
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

}  // namespace numerics
