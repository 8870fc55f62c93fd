#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        Program::outplot, /*split_message_marks=*/true,
        /*slash_options=*/false};
    return variant;
}

}  // namespace util
