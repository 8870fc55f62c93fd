#pragma once

#include <string_view>

#include "job_state.hpp"
#include "vard/batch.hpp"

// One job of the batch form, from the keyword table to the last block of the output file. The
// caller (vard_) owns the channels' closing and turns the failures thrown here into statuses.

namespace vard::detail {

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
};

// Runs the job and returns ok with its results, or the status of a file that would not open
// or read. Failures of the job itself are thrown (JobFailure, KeywordUnanswerable, or the
// numerical routines' exceptions).
BatchStatus run_batch_job(EngineSession& session, const BatchArguments& arguments, BatchResults& results);

}  // namespace vard::detail
