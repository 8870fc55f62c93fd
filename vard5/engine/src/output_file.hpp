#pragma once

#include "vard5/vard_file.hpp"

// The output file of layout 5.0: banner and date, configuration, one block per input, the
// criteria table and scalar results, the experimental and fitted curves, and the distance
// distribution with its errors.

namespace vard5 {

// Writes the solved problem's file on an open channel (the channels of util/channels.hpp) and
// flushes it; the caller closes the channel, or commits it when it replaces a file. Returns 0,
// or the error number of a failed write or flush: a file that could not be written completely
// is a failure.
[[nodiscard]] int write_vard_file(int channel, const vard_file& problem);

// Whether the problem holds a solution to write: a merged curve and a real-space grid, each
// with all its result arrays of its length.
bool holds_solution(const vard_file& problem);

// The quality word of a total estimate: "BAD", "SUSPICIOUS", "REASONABLE", "GOOD" or
// "EXCELLENT", by the single-precision thresholds 0.3, 0.5, 0.75, 0.9 and 1.0.
const char* quality_word(double total_estimate);

}  // namespace vard5
