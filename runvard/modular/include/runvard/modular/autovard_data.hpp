#pragma once

#include <string>

#include "runvard/modular/dmax_bracket.hpp"
#include "util/text.hpp"
#include "vard5/vard_file.hpp"

// The automatic Dmax search of the modular runvard: the file problem with one input, the
// program's options and the two results. Every trial fills the object for one Dmax, runs the
// engine and releases the object again; a coarse scan of 33 trials and a golden-section
// refinement choose Dmax, and a final run with the error estimate writes the output file.

namespace runvard::modular {

// The search's own refusals, below the engine's statuses (vard5::run_status) so that none is
// taken for one of those.
enum search_status : int {
    // The first point used lies beyond the last point of the curve.
    first_beyond_curve = -101,
    // No point lies between the first point used and the Shannon limit.
    empty_range = -102,
    // The Dmax of the run is not a positive number (an Rg so small that it rounds to 0.00).
    dmax_not_positive = -103,
    // The data file's first curve holds no point (a curve document's first curve may be
    // empty). Every first point lies beyond such a curve, so it shares that refusal's status;
    // the step, reading, tells the two apart.
    empty_curve = first_beyond_curve,
};

// The step of a run that gave its nonzero status; the same number means different things in
// different steps (a read status, an open's error number).
enum class search_step { none, reading, range, engine, output };

class autovard_data : public vard5::vard_file {
public:
    // Options. The names are blank-padded texts of name_length characters; a blank output
    // name means no output file.
    static constexpr std::size_t name_length = 1024;
    std::string input_file = util::fixed_text("-", name_length);
    std::string output_file = util::fixed_text("", name_length);
    double rg = -1.0;  // negative: not given
    int first = 0;     // 0 reads as 1
    int shannon = 8;

    // Results of the final run.
    double dmax = 0.0;
    double total_estimate = 0.0;

    // The whole search (autovard_run): on success dmax and total_estimate are set and the
    // final run's Rg and I(0) results stay readable after the release. Returns the final
    // run's status: the curve library's read status, 99 for a file without a curve, a
    // search_status, the engine's status, or the output file's error number; or
    // vard5::out_of_memory as soon as any trial run cannot have its memory.
    [[nodiscard]] int run() override;
    [[nodiscard]] int autovard_run();

    // The range cut of this class (limit_to_shannon_channels): every input keeps the points
    // from first up to the last whose s lies strictly below s(first) + shannon pi / Dmax.
    [[nodiscard]] int prepare_ranges() override;
    [[nodiscard]] int limit_to_shannon_channels();

    // One engine run at this Dmax with or without the error estimate; the object is left
    // filled for the caller to read and release.
    [[nodiscard]] int run_at_dmax(double trial_dmax, bool estimate_error);
    // The 33 trials of the coarse scan and the bracket around the best. Throws
    // std::bad_alloc, with the object released, when a trial cannot have its memory.
    vard5::search_bracket scan_dmax(double radius_of_gyration);
    // The golden-section refinement; the chosen Dmax, a multiple of 0.01. Throws as the scan.
    double refine_dmax(const vard5::search_bracket& bracket);

    // Where the last run that failed stopped (none after a success).
    search_step failed_step() const { return failed_step_; }

private:
    // run_at_dmax without its handling of memory that cannot be had; failed_step_ follows the
    // step under way.
    int fill_and_run(double trial_dmax, bool estimate_error);
    // The total estimate of one trial run, 0 when the run failed; the object is released
    // again. A run that could not have its memory throws std::bad_alloc instead.
    double trial_total(double trial_dmax);

    search_step failed_step_ = search_step::none;
};

}  // namespace runvard::modular
