/*
 * Searches Dmax as a multiple of rg by calling the trial run on blocks of 21 values and keeping
 * the first trial with the highest total. Within a block the factor rises by 0.075 from f, and f
 * then advances by 1.575, which is 21 such steps, so the blocks tile the range: with rg 10, block
 * 1 tries 20 to 35 and block 2 starts at 35.75. A trial that gives no result ends the scan at once
 * with stopped set.
 */
#include "runvard/dmax_scan.hpp"

namespace runvard {

namespace {

constexpr int block_size = 21;
constexpr double first_factor = 2.0;
constexpr double factor_step = 0.075;
constexpr double block_step = 1.575;
constexpr double good_total = 0.11;
constexpr double rg_agreement = 0.95;
constexpr double shannon_limit = 6.28;

}  // namespace

ScanResult scan_dmax(double rg, double s1, const TrialRun& run) {
    ScanResult best;
    int best_position = 0;
    double f = first_factor;
    for (int block = 1;; ++block) {
        double dmax = 0.0;
        for (int i = 1; i <= block_size; ++i) {
            dmax = ((i - 1) * factor_step + f) * rg;
            const std::optional<TrialResult> outcome = run(dmax);
            ++best.runs;
            if (!outcome) {
                best.stopped = true;
                return best;
            }
            const TrialResult& trial = *outcome;
            if (trial.total > best.total) {
                best.total = trial.total;
                best.dmax = dmax;
                best.real_rg = trial.real_rg;
                best_position = i;
            }
        }
        const bool good = best.total > good_total;
        // A best total at the block's last value may still rise beyond it, so there it is accepted
        // only when real-space Rg exceeds 0.95 rg.
        if (good && (best_position < block_size || best.real_rg > rg_agreement * rg)) {
            best.accepted = true;
            return best;
        }
        // dmax holds the block's last value: with rg 10 and s1 0.1, block 3 ends at 66.5, giving
        // 6.65, which stops the scan after 63 runs.
        if (s1 * dmax > shannon_limit || block >= max_scan_blocks) {
            best.accepted = good;
            return best;
        }
        f += block_step;
    }
}

}  // namespace runvard
