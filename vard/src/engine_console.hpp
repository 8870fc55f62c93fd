#pragma once

#include <initializer_list>
#include <string_view>

#include "util/record.hpp"

// The engine's progress lines on the console. The interactive engine writes them; the batch
// form of the engine runs the same phases and stays silent.

namespace vard::detail {

void console_record(std::string_view format, std::initializer_list<util::OutValue> values = {});
void console_list(std::initializer_list<util::OutValue> values);

}  // namespace vard::detail
