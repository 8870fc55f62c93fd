#pragma once

#include "solution.hpp"

// The result plots: the scattering curves (measured, fitted, unsmeared and extrapolated) in
// reciprocal space and p(r) in real space; with PLORES "R" the reciprocal plot's ranges are
// asked first.

namespace vard::detail {

void draw_result_plots(SolveContext& context);

}  // namespace vard::detail
