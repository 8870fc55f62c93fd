#pragma once

#include <functional>
#include <optional>

// The search for the maximum particle size: blocks of 21 trial Dmax values, 0.075 Rg apart,
// each block starting 1.575 Rg after the previous one's start, until a block's best total
// estimate is good enough or the trials pass the Shannon limit of the first used point.

namespace runvard {

// What one engine run at a trial Dmax gives; a failed run gives a total of 0.
struct TrialResult {
    double total = 0.0;    // the total estimate, 0 to 1
    double real_rg = 0.0;  // the real-space Rg
};

// One engine run; nullopt when no later run can succeed either (the data file can no longer be
// read, or the engine cannot make a job of its data at any Dmax), or the run could not have its
// memory or the system could not open its files, which stops the scan.
using TrialRun = std::function<std::optional<TrialResult>(double dmax)>;

// The most blocks a scan runs. s1*Dmax grows by 1.575*s1*Rg per block, so the Shannon stop comes
// after a few blocks for real data; the bound keeps a scan from running on without end when
// s1*Rg is tiny.
inline constexpr int max_scan_blocks = 200;

struct ScanResult {
    bool accepted = false;  // false: "Cannot define Dmax"
    double dmax = 0.0;      // of the best total (0 when no total was above 0)
    double total = 0.0;     // the best total
    double real_rg = 0.0;   // the real-space Rg of the best run
    int runs = 0;           // engine runs made
    bool stopped = false;   // a run stopped the scan (see TrialRun); nothing else is valid
};

// Scans Dmax for the curve of radius of gyration rg whose first used point has s = s1 > 0.
// The best total is the first strictly largest over all blocks. After a block it is accepted
// when it lies above 0.11 and either was found before the block's last value or its real-space
// Rg exceeds 0.95 rg; otherwise, once s1 times the block's last Dmax exceeds 6.28 (or the block
// bound is reached), it is accepted when above 0.11 and the scan ends.
ScanResult scan_dmax(double rg, double s1, const TrialRun& run);

}  // namespace runvard
