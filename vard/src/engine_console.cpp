/*
 * Writes the engine's progress lines to the console only when the build variant asks for console
 * output; in any other build each call writes nothing.
 */
#include "engine_console.hpp"

#include "util/build_variant.hpp"
#include "util/channels.hpp"

namespace vard::detail {

namespace {

bool console_output() { return util::build_variant().engine_console_output; }

}  // namespace

void console_record(std::string_view format, std::initializer_list<util::OutValue> values) {
    if (console_output()) util::write_record(util::console_output, format, values);
}

void console_list(std::initializer_list<util::OutValue> values) {
    if (console_output()) util::write_list(util::console_output, values);
}

}  // namespace vard::detail
