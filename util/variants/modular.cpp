#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        .engine_console_output = false,
        .split_message_marks = false,
        .slash_options = true,
        .batch_criteria_start = false,
        .end_slope_total = false,
        .batch_keyword_table = false,
        .solver_overflow_guards = false,
        .real_space_point_limit = 256,
        .kernel_storage_file = true,
        .roundoff_guards = false,
    };
    return variant;
}

}  // namespace util
