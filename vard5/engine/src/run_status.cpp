/*
 * Turns a run's numeric status code into the sentence shown to a user, with one fixed text for
 * each failure code the engine reports.
 */
#include "vard5/run_status.hpp"

namespace vard5 {

// Each case returns a constant literal as a new string, so callers own the text and may keep it
// after the call.
std::string describe_status(int status) {
    switch (status) {
        case aborted: return "the run was stopped while the kernel matrices were built";
        case dataset_too_short: return "a dataset holds fewer than two points";
        case too_few_real_space_points:
            return "too few real-space points for the solver and the criteria";
        case unusable_data:
            return "the data hold values that are not numbers, or s values that do not rise";
        case merged_curve_unusable:
            return "the curve is too short, or its first two s values are equal";
        case no_norm_factor: return "the intensities are all zero or negative";
        case zero_dataset: return "a further dataset holds only zero intensities";
        case setup_unusable: return "the experimental setup cannot serve this dataset";
        case weighted_twice: return "a dataset was weighted twice";
        case result_not_finite: return "the solution's results are not finite numbers";
        case real_space_range_unusable:
            return "the real-space range is missing, not finite or empty";
        case out_of_memory: return "the memory the run needs could not be had";
        case no_solution: return "there is no solution to write";
        // A code without a case here, including any code the engine adds later, yields an empty
        // text rather than an error.
        default: return "";
    }
}

}  // namespace vard5
