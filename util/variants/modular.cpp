#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        Program::modular_engine, /*split_message_marks=*/false,
        /*slash_options=*/true};
    return variant;
}

}  // namespace util
