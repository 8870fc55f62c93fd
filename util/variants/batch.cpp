/*
 * Gives the batch build its fixed switches: no console output, the batch keyword table and
 * criteria start, and a real-space point limit of 101.
 */
#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        .engine_console_output = false,
        .batch_criteria_start = true,
        .end_slope_total = true,
        .batch_keyword_table = true,
        .real_space_point_limit = 101,
        .kernel_storage_file = false,
    };
    return variant;
}

}  // namespace util
