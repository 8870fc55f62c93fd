/*
 * Works out the scan's trial Dmax, then refines the bracket by golden-section search and rounds
 * the result to hundredths.
 */
#include "runvard/modular/dmax_bracket.hpp"

#include <cmath>

namespace runvard::modular {

// Step 8 at Rg 20 gives 160 × 0.125 + 20 = 40.
double scan_dmax_at(int i, double rg) { return (i * rg) * 0.125 + rg; }

double refine_bracket(const vard5::search_bracket& bracket, const std::function<double(double)>& total_at) {
    return round_to_hundredths(vard5::golden_section(bracket, 0.01, refinement_step_limit, total_at));
}

double round_to_hundredths(double value) { return std::round(100.0 * value) / 100.0; }

}  // namespace runvard::modular
