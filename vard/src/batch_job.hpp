#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_data_input.hpp"
#include "job_state.hpp"
#include "numerics/solver.hpp"
#include "vard/batch.hpp"

// One job of the batch form, from the keyword table to the last block of the output file. The
// caller (vard_) owns the channels' closing and turns the failures thrown here into statuses.

namespace vard::detail {

// The engine's two large arrays, the design matrix and the solver workspace, kept from one
// call to the next: a call takes them emptied, as fresh ones, in storage that an earlier call
// already has, so that a front end's many calls do not allocate and touch new memory each time.
struct KeptArrays {
    std::vector<double> design_matrix;
    numerics::SolverWorkspace workspace{0};
};

// What the batch form keeps from call to call, all in one place. Only the engine session
// (the criteria parameters and the basis-function table) carries anything from one job into
// the next; the two caches save work without changing what any call gives.
struct BatchSession {
    EngineSession engine;
    KeptArrays arrays;
    std::optional<PreparedData> prepared;
};

// The arguments of one batch call.
struct BatchArguments {
    std::string_view data_file;
    std::string_view output_file;
    double dmax = 0.0;
    int nskip1 = 0;
    int nskip2 = 0;
};

// What a completed job hands back.
struct BatchResults {
    double rg = 0.0;
    double i0 = 0.0;
    double total = 0.0;
    // The system's error number when the data file could not be opened, or the output file
    // could not be opened or written, else 0.
    int system_error = 0;
};

// Runs the job and returns ok with its results, or the status of a file that would not open
// or read. Failures of the job itself are thrown (JobFailure, KeywordUnanswerable, or the
// numerical routines' exceptions). Nothing of the call outlives it but what `session` keeps:
// the output records are kept again once it ends, however it ends.
BatchStatus run_batch_job(BatchSession& session, const BatchArguments& arguments, BatchResults& results);

}  // namespace vard::detail
