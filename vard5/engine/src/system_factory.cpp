/*
 * Creates the particle-system object for a job number and stores its optional radii and shell
 * thickness, each absent one as 0, with norm reset to 0. A job-6 system that is given a thickness
 * also gets its power of r here.
 */
#include <cassert>

#include "system_kinds.hpp"

namespace vard5 {

namespace {

std::unique_ptr<system_type> new_system(int job) {
    switch (job) {
        case 0: return std::make_unique<arbitrary_monodisperse>();
        case 1: return std::make_unique<polydisperse_spheres>();
        case 2: return std::make_unique<arbitrary_polydisperse>();
        case 3: return std::make_unique<monodisperse_flat>();
        case 4: return std::make_unique<monodisperse_rods>();
        case 5: return std::make_unique<polydisperse_long_cylinders>();
        case 6: return std::make_unique<polydisperse_spherical_shells>();
        // Any job outside 0 to 6 gives no object, so allocate_system returns false and leaves the
        // holder empty.
        default: return nullptr;
    }
}

}  // namespace

bool allocate_system(std::unique_ptr<system_type>& holder, int job, std::optional<double> rmin,
                     std::optional<double> rmax, std::optional<double> rad56) {
    assert(!holder && "allocate_system: the holder already holds a system");
    holder = new_system(job);
    if (!holder) return false;
    holder->rmin = rmin.value_or(0.0);
    holder->rmax = rmax.value_or(0.0);
    holder->rad56 = rad56.value_or(0.0);
    holder->norm = 0.0;
    // A shell thickness given here fixes the power of r; without one the question does.
    if (job == 6 && rad56) holder->power = polydisperse_spherical_shells::power_for_thickness(*rad56);
    return true;
}

}  // namespace vard5
