#pragma once

#include "solution.hpp"

namespace vard::detail {

// p(r) with the error bars of the Monte-Carlo estimate, the real-space Rg and I(0) with theirs.
void plot_errors(const SolveContext& context);

}  // namespace vard::detail
