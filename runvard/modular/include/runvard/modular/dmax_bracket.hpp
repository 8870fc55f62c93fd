#pragma once

#include <functional>

#include "vard5/bracket_search.hpp"

// The two stages of the automatic Dmax search that do not depend on the engine: the trial
// Dmax of the coarse scan, and the golden-section refinement inside the bracket that the
// scan's totals give (vard5::bracket_best, the alpha search's rule).

namespace runvard::modular {

// Number of trial runs of the coarse scan: Dmax = Rg, Rg + Rg/8, ... 5 Rg.
inline constexpr int scan_points = 33;

// The trial Dmax of scan step i = 0 .. 32: (i Rg) 0.125 + Rg.
double scan_dmax_at(int i, double rg);

// Most probes of the refinement; the bracket shrinks below its tolerance long before on any
// finite bracket.
inline constexpr int refinement_step_limit = 200;

// Golden-section search for the largest total: probes total_at(x) until |c - a| <=
// 0.01 (|b| + |x|), then gives the midpoint of the last bracket rounded to two decimals (the
// probe x of that step is not run). After refinement_step_limit probes it gives that midpoint
// as well.
double refine_bracket(const vard5::search_bracket& bracket, const std::function<double(double)>& total_at);

// The value rounded to a multiple of 0.01, halves away from zero.
double round_to_hundredths(double value);

}  // namespace runvard::modular
