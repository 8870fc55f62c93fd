#pragma once

#include <string>
#include <string_view>

#include "runvard/modular/autovard_data.hpp"

// What the modular runvard says when its search fails, and the exit status it ends with.

namespace runvard::modular {

// One line (without "error: ") that says why the run failed in that step with that status:
// the curve library's read statuses, 99 and an empty curve (reading), the search's own
// refusals (range), the engine's statuses (engine) and the system's text for the error number
// (output); memory that could not be had in any step.
std::string describe_failure(search_step step, int status, std::string_view data_file, std::string_view output_file);

// The process exit status for a search status: 0 for 0; otherwise the status's low eight bits,
// as the system would pass it on, and 1 when those are 0 (256, 512, ...), so that a failed
// search never ends with 0.
int exit_status(int status);

}  // namespace runvard::modular
