#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        .engine_console_output = false,
        .split_message_marks = false,
        .slash_options = false,
        .batch_criteria_start = true,
        .end_slope_total = true,
        .batch_keyword_table = true,
        .solver_overflow_guards = true,
        .real_space_point_limit = 101,
        .kernel_storage_file = false,
        .roundoff_guards = false,
    };
    return variant;
}

}  // namespace util
