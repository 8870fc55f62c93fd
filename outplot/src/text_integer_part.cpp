#include <cmath>

#include "outplot/text.hpp"
#include "util/machine_constants.hpp"

namespace outplot {

namespace {

struct RoundoffBounds {
    double eps;
    double bound;       // beyond it a double has no fraction digits worth keeping
    double root_bound;  // below it the nudge is two units of roundoff
    int digit_limit;
};

const RoundoffBounds& roundoff_bounds() {
    static const RoundoffBounds bounds = [] {
        const double eps = util::x02rmdc(2);
        const double bound = 0.25 / eps;
        return RoundoffBounds{eps, bound, std::sqrt(bound), util::x02imdc(13) - 1};
    }();
    return bounds;
}

}  // namespace

double R02AINT(double x, int& status) {
    const RoundoffBounds& b = roundoff_bounds();
    double y = std::abs(x);
    if (y < b.root_bound) {
        y += 2 * b.eps * y;
    } else if (y < b.bound) {
        y += b.eps * y;
    }
    const int decimal_exponent = y == 0 ? 0 : static_cast<int>(std::log10(y));
    if (decimal_exponent > b.digit_limit && y > b.bound) {
        status = -1;
        return std::trunc(x);
    }
    status = 0;
    return std::copysign(std::trunc(y), x);
}

}  // namespace outplot
