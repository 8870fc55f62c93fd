#include "vard5/system_type.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "numerics/basis_function.hpp"
#include "numerics/numerical_helpers.hpp"

namespace vard5 {

system_type::system_type(std::string description_text, int power_of_r)
    : description(std::move(description_text)), power(power_of_r) {}

double system_type::kernel_range() const { return std::numeric_limits<double>::infinity(); }

double system_type::table_limit() const {
    if (table_entries_ < 2) return -1.0;
    return static_cast<double>(table_entries_ - 1) * table_step;
}

void system_type::build_kernel_table(double xmax) {
    // The entry count must be an int, like table_size().
    constexpr double most_entries = std::numeric_limits<int>::max() - 2;
    if (!std::isfinite(xmax) || xmax < 0.0 || xmax / table_step >= most_entries) {
        throw std::length_error("kernel table: no table can cover the arguments up to " + std::to_string(xmax));
    }
    const int needed = static_cast<int>(xmax / table_step) + 2;
    // A table larger than needed serves as it is; an equal one is built again, so that a
    // kernel whose parameters changed since is tabulated anew.
    if (needed < table_size()) return;
    if (static_cast<double>(needed - 1) * table_step > kernel_range()) {
        throw std::length_error("kernel table: the kernel is not defined up to " +
                                std::to_string(static_cast<double>(needed - 1) * table_step));
    }
    const int stored = std::min(needed, stored_entries);
    std::vector<double> table(static_cast<std::size_t>(stored));
    for (int i = 0; i < stored; ++i) table[static_cast<std::size_t>(i)] = kernel(static_cast<double>(i) * table_step);
    kernel_table_ = std::move(table);
    table_entries_ = needed;
}

double system_type::table_entry(int i) const {
    if (static_cast<std::size_t>(i) < kernel_table_.size()) return kernel_table_[static_cast<std::size_t>(i)];
    return kernel(static_cast<double>(i) * table_step);
}

double system_type::kernel_lookup(double x) const {
    // Every argument up to the xmax of the last build has int(x / step) <= table_size() - 2,
    // so two entries to interpolate between; the last interval also serves its end point.
    const double scaled = x / table_step;
    const double last_interval = static_cast<double>(table_size()) - 2.0;
    if (!(x >= 0.0) || !(scaled < last_interval + 1.0 || x <= table_limit())) {
        throw std::out_of_range("kernel table: argument " + std::to_string(x) + " outside 0 .. " +
                                std::to_string(table_limit()));
    }
    const int c = std::min(static_cast<int>(scaled), table_size() - 2);
    const double left = table_entry(c);
    const double right = table_entry(c + 1);
    return left + (right - left) / table_step * (x - c * table_step);
}

void system_type::transform(std::span<const double> r, std::span<const double> p, std::span<const double> s,
                            std::span<double> result) const {
    if (r.size() != p.size() || s.size() != result.size()) {
        throw std::invalid_argument("transform: r and p, or s and the result, differ in length");
    }
    std::vector<double> power_of_r(r.size());
    for (std::size_t j = 0; j < r.size(); ++j) power_of_r[j] = numerics::integer_power(r[j], power);
    std::vector<double> integrand(r.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (std::size_t j = 0; j < r.size(); ++j) integrand[j] = kernel_lookup(s[i] * r[j]) * p[j] * power_of_r[j];
        result[i] = numerics::trap(r, integrand);
    }
    for (double& value : result) value *= norm;
}

bool system_type::normalise(std::span<const double> /*s*/, std::span<double> intensity, std::span<double> errors) {
    return set_norm_and_divide(intensity, errors);
}

bool system_type::set_norm_and_divide(std::span<double> intensity, std::span<double> errors) {
    if (norm == 0.0) {
        // The largest intensity; values that are not numbers do not count.
        double largest = std::numeric_limits<double>::quiet_NaN();
        for (double value : intensity) {
            if (std::isnan(largest) || value > largest) largest = value;
        }
        // A factor that cannot divide the curve is not kept, so that the next curve is
        // not divided by it either.
        if (!(std::isfinite(largest) && largest > 0.0)) return false;
        norm = largest;
    }
    if (!(std::isfinite(norm) && norm > 0.0)) return false;
    for (double& value : intensity) value /= norm;
    for (double& value : errors) value /= norm;
    return true;
}

void system_type::release_tables() {
    kernel_table_ = std::vector<double>();
    table_entries_ = 0;
}

}  // namespace vard5
