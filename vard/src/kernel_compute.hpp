#pragma once

#include "job_state.hpp"

namespace vard::detail {

// Asks the experimental set-up (IDET), sets up the smearing of every run, tabulates the basis
// function for the runs' reach (unless the form-factor file gave it) and fills the design
// matrix of job.problem row by row, run by run.
void compute_design_matrix(EngineSession& session, JobState& job);

}  // namespace vard::detail
