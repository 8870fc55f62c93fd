#include "smearing_profile.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/numerical_helpers.hpp"

namespace vard5 {

namespace {

constexpr double table_step = 0.01;
// A support this many steps wide (within rounding) counts as a whole number of steps.
constexpr double whole_steps_tolerance = 1e-9;
// Most steps of a table: a slit parameter has no upper bound, and a table of a support far
// wider than any slit stays this long with wider steps.
constexpr double max_table_steps = 100000.0;

}  // namespace

void smearing_profile::release() {
    x_.clear();
    x_.shrink_to_fit();
    weights_.clear();
    weights_.shrink_to_fit();
}

double smearing_profile::profile_value(double x) const {
    const int count = n();
    if (count < 2 || !(x > x_.front()) || !(x < x_.back())) return 0.0;
    // x lies strictly between the end nodes; rounding of the quotient must not pick an
    // interval outside the table.
    const double position = std::floor((x - x0_) / step_);
    const int k = static_cast<int>(std::clamp(position, 0.0, static_cast<double>(count - 2)));
    const auto i = static_cast<std::size_t>(k);
    return weights_[i] + (weights_[i + 1] - weights_[i]) * (x - x_[i]) / step_;
}

void smearing_profile::build_table(double lo, double hi) {
    const double width = hi - lo;
    if (!std::isfinite(width) || !(width > 0.0)) {
        set_table(lo, table_step, {profile_function(lo)});
        return;
    }
    const double quotient = width / table_step;
    const double whole = std::round(quotient);
    double steps = whole;
    double step = table_step;
    if (std::abs(quotient - whole) > whole_steps_tolerance * whole || whole < 2.0 ||
        whole > max_table_steps) {
        steps = std::clamp(std::ceil(quotient), 2.0, max_table_steps);
        step = width / steps;
    }
    const auto count = static_cast<std::size_t>(steps) + 1;
    std::vector<double> weights(count);
    for (std::size_t i = 0; i < count; ++i) {
        weights[i] = profile_function(lo + static_cast<double>(i) * step);
    }
    set_table(lo, step, std::move(weights));
}

void smearing_profile::set_table(double x0, double step, std::vector<double> weights) {
    x0_ = x0;
    step_ = step;
    weights_ = std::move(weights);
    x_.resize(weights_.size());
    for (std::size_t i = 0; i < x_.size(); ++i) x_[i] = x0_ + static_cast<double>(i) * step_;
}

bool smearing_profile::divide_by_area() {
    if (n() == 1) {
        // A single node is one value (one wavelength) carrying the whole weight.
        if (!std::isfinite(weights_[0]) || weights_[0] == 0.0) return false;
        weights_[0] = 1.0;
        return true;
    }
    const double area = numerics::trap(x_, weights_);
    if (!std::isfinite(area) || !(area > 0.0)) return false;
    for (double& weight : weights_) weight /= area;
    return true;
}

void smearing_profile::rescale_grid(double factor) {
    x0_ /= factor;
    step_ /= factor;
    for (std::size_t i = 0; i < x_.size(); ++i) x_[i] = x0_ + static_cast<double>(i) * step_;
}

}  // namespace vard5
