#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        .engine_console_output = false,
        .split_message_marks = true,
        .roundoff_guards = true,
    };
    return variant;
}

}  // namespace util
