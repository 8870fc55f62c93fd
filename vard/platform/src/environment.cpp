/*
 * Reads the environment variable named by the significant part of a name into a fixed-length text;
 * an empty name is never looked up.
 */
#include "vard/platform/environment.hpp"

#include <cstdlib>

#include "util/text.hpp"

namespace vard {

void s_getenv(std::string& value, std::string_view name) {
    const std::string variable(util::significant_part(name));
    const char* found = variable.empty() ? nullptr : std::getenv(variable.c_str());
    value = util::fixed_text(found != nullptr ? found : "", value.size());
}

}  // namespace vard
