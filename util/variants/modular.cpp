/*
 * Gives the modular build its switches: no console output, slash options and lowest-based norm
 * maximum on, and solver overflow guards off.
 */
#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        .engine_console_output = false,
        .slash_options = true,
        .solver_overflow_guards = false,
        .norm_maximum_from_lowest = true,
    };
    return variant;
}

}  // namespace util
