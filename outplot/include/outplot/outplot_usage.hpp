#pragma once

// The usage text of outplot.

namespace outplot {

// Writes an empty line and the usage text on the console.
void write_usage();

}  // namespace outplot
