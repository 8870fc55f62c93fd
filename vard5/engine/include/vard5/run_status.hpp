#pragma once

#include <string>

// Status values of the modular engine's operations: 0 success. The engine's own failures are
// negative, so that they never coincide with the positive statuses that reach the same
// callers from the curve reader (the library's read status, 99 for a missing curve) and from
// the output file's open (a system error number).

namespace vard5 {

enum run_status : int {
    ok = 0,
    // check_abort answered nonzero while a kernel matrix was being built.
    aborted = -1,
    // A dataset with fewer than two points.
    dataset_too_short = -2,
    // Fewer real-space points, or free ones, than the solver and the criteria need.
    too_few_real_space_points = -3,
    // s, intensities or errors that are not finite numbers, arrays of different lengths, or
    // s that are negative, decrease or never rise.
    unusable_data = -4,
    // A merged curve too short for the results, or whose first two s are equal.
    merged_curve_unusable = -5,
    // The intensities give no positive finite norm factor (an all-zero or negative curve).
    no_norm_factor = -6,
    // A further dataset whose intensities are all 0 cannot be brought onto the first's scale.
    zero_dataset = -7,
    // An experimental setup that cannot serve the dataset (its kernel table or profiles).
    setup_unusable = -8,
    // A dataset weighted a second time without a release.
    weighted_twice = -9,
    // The solution's results are not finite numbers.
    result_not_finite = -10,
    // No system type, or an r range that is not finite or does not rise from rmin >= 0.
    real_space_range_unusable = -11,
    // The memory the run asked for could not be had.
    out_of_memory = -12,
    // An output file asked of a problem that holds no solution (no run, or a failed one).
    no_solution = -13,
};

// What an engine status (one of the values above) means, in a few words for a front end's
// message; an empty text for a status that is not the engine's own.
std::string describe_status(int status);

}  // namespace vard5
