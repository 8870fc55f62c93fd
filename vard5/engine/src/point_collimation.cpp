#include <cmath>
#include <stdexcept>

#include "vard5/experimental_setup.hpp"

namespace vard5 {

double point_collimation::kernel_value(const system_type& system, double s, double r) const {
    return system.kernel_lookup(s * r);
}

bool point_collimation::prepare(system_type& system, double /*ds*/, double s_max, double r_max) {
    // s r never exceeds s_max r_max for 0 <= s <= s_max and 0 <= r <= r_max.
    const double xmax = s_max * r_max;
    if (!(s_max >= 0.0 && r_max >= 0.0 && std::isfinite(xmax))) return false;
    try {
        system.build_kernel_table(xmax);
    } catch (const std::length_error&) {
        // A table beyond memory, or beyond the range of the system's kernel.
        return false;
    }
    return true;
}

}  // namespace vard5
