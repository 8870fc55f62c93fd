#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        .engine_console_output = false,
        .split_message_marks = true,
        .slash_options = false,
        .batch_criteria_start = false,
        .end_slope_total = false,
        .batch_keyword_table = false,
        .solver_overflow_guards = true,
        .real_space_point_limit = 256,
        .kernel_storage_file = true,
        .roundoff_guards = true,
    };
    return variant;
}

}  // namespace util
