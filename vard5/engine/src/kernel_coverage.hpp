#pragma once

#include <string_view>

#include "vard5/system_type.hpp"

// The smeared setups' side of the kernel-table contract: the table must reach the largest
// argument that their kernel values look up, which they compute from their own geometry.

namespace vard5 {

// Builds the system's kernel table up to x_largest, with a margin for the rounding by which
// an argument formed in another order may pass it. A non-finite or negative x_largest, or a
// table too large to hold, gives the line "<setup> -E- ..." on the console and false.
bool cover_kernel_arguments(system_type& system, double x_largest, std::string_view setup);

// Writes "<setup> -E- <text>" (severity 'E') or "-W-" (severity 'W') as a console message.
void setup_message(std::string_view setup, char severity, std::string_view text);

}  // namespace vard5
