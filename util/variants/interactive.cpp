#include "util/build_variant.hpp"

namespace util {

// The interactive engine's build is the one the defaults describe.
const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{};
    return variant;
}

}  // namespace util
