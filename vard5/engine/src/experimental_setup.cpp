/*
 * Creates, by kind, the experimental setup that a holder owns.
 */
#include "vard5/experimental_setup.hpp"

#include <cassert>

#include "slit_collimation.hpp"
#include "spot_function.hpp"

namespace vard5 {

bool allocate_setup(std::unique_ptr<experimental_setup>& holder, int kind) {
    // The holder must be empty on entry.
    assert(!holder && "allocate_setup: the holder already holds a setup");
    switch (kind) {
        case point: holder = std::make_unique<point_collimation>(); return true;
        case slit: holder = std::make_unique<slit_collimation>(); return true;
        case spot: holder = std::make_unique<spot_function>(); return true;
        // An unknown kind leaves the holder empty and returns false.
        default: return false;
    }
}

}  // namespace vard5
