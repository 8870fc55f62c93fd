#pragma once

#include <string>
#include <string_view>

namespace vard {

// The value of the environment variable named by the significant part of `name`, cut or
// blank-padded to the length of `value`; all blanks when the variable does not exist.
void s_getenv(std::string& value, std::string_view name);

}  // namespace vard
