#pragma once

#include <string_view>

#include "job_state.hpp"
#include "vard/batch.hpp"

// Data input and preparation of a batch job: the data file comes from the call, not from the
// INPUT1 question, and there is one run only.

namespace vard::detail {

// Reads the data file already open on the data channel as the job's only run and prepares the
// curve as the interactive engine does; writes the run's blocks, the working-directory line
// and the input-files line (the first 40 characters of `data_file`) to the output file.
// input_unreadable when the file cannot be read, no_data when it holds no data point,
// too_few_points when fewer than five are left after the skips, else ok.
BatchStatus read_batch_data(JobState& job, std::string_view data_file);

}  // namespace vard::detail
