#pragma once

#include <functional>
#include <span>

// The two stages of the automatic Dmax search that do not depend on the engine: choosing the
// bracket from the totals of the coarse scan, and the golden-section refinement inside it.

namespace runvard::modular {

// Number of trial runs of the coarse scan: Dmax = Rg, Rg + Rg/8, ... 5 Rg.
inline constexpr int scan_points = 33;

// The trial Dmax of scan step i = 0 .. 32: (i Rg) 0.125 + Rg.
double scan_dmax_at(int i, double rg);

// b, the best trial so far with its total fb, between a and c.
struct dmax_bracket {
    double a = 0.0;
    double b = 0.0;
    double fb = 0.0;
    double c = 0.0;
};

// The bracket of a scan of increasing Dmax with their totals (equal lengths, at least one):
// b is the first largest total (a total that is not a number never wins; when none is a
// number, the first); a and c are the best-scoring trials below and above b, the first on
// ties, or 0.99 b and 1.01 b when there is none.
dmax_bracket bracket_from_scan(std::span<const double> dmax, std::span<const double> totals);

// Most probes of the refinement; the bracket shrinks below its tolerance long before on any
// finite bracket.
inline constexpr int refinement_step_limit = 200;

// Golden-section search for the largest total: probes total_at(x) until |c - a| <=
// 0.01 (|b| + |x|), then gives the midpoint of the last bracket rounded to two decimals (the
// probe x of that step is not run). After refinement_step_limit probes it gives that midpoint
// as well.
double refine_bracket(dmax_bracket bracket, const std::function<double(double)>& total_at);

// The value rounded to a multiple of 0.01, halves away from zero.
double round_to_hundredths(double value);

}  // namespace runvard::modular
