#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "job_state.hpp"
#include "vard/batch.hpp"
#include "vard/platform/file_identity.hpp"

// Data input and preparation of a batch job: the data file comes from the call, not from the
// INPUT1 question, and there is one run only.

namespace vard::detail {

// What a successful reading and preparation of a data file gave a job, with what it was made
// from. The batch form's keyword table is the same in every call but for the skips.
struct PreparedData {
    FileVersion file;
    std::string name;
    int nskip1 = 0;
    int nskip2 = 0;
    Curve curve;
    std::string title;
    int runs = 1;
    std::string input1;
    std::string input_files_line;
};

// Reads the data file already open on the data channel as the job's only run and prepares the
// curve as the interactive engine does; writes the run's blocks, the working-directory line
// and the input-files line (the first 40 characters of `data_file`) to the output file.
// input_unreadable when the file cannot be read, no_data when it holds no data point,
// too_few_points when fewer than five are left after the skips, else ok.
//
// A front end calls the batch form on one file many times: `prepared` holds the last data
// prepared, and a call that keeps no output file (`keeps_output` false) takes them when they
// were made from this file as it is now with the same skips. A call that keeps its output
// reads the file again, since the reading writes its blocks to the output file.
BatchStatus read_batch_data(JobState& job, std::string_view data_file, bool keeps_output,
                            std::optional<PreparedData>& prepared);

}  // namespace vard::detail
