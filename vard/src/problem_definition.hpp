#pragma once

#include <cstddef>

#include "job_state.hpp"

// The problem definition of a job, the phase after data input: the criteria parameters
// (EXPERT), whether the kernel is read from the kernel-storage file (LKERN), the system type
// (JOBTYP), the end conditions (LZRMIN, LZRMAX), the form-factor file of JOB 2 (FORFAC), the
// second parameter of JOB 5 and 6 (RAD56), the real-space range (RMIN, RMAX) and the number of
// knots (NREAL); then the kernel set-up. A kernel-storage file that cannot be opened or read
// sends the definition back to LKERN.

namespace vard {

// The criteria of a solution need five knots of p(r), so a job needs five data points.
inline constexpr int fewest_real_space_points = 5;

// The whole phase, problem definition and kernel set-up: leaves job.problem with the design
// matrix, job.zero, session.form, the prepared data in job.curve, and session.expert as an
// expert-parameter file gave it. A job of fewer than five data points fails (fail_job,
// job_failure.hpp).
void define_problem(EngineSession& session, JobState& job);

// The default number of knots for N data points: 10 (q / 10) + 1 with q the integer part of
// 8 sqrt(N) (in single precision), at least 41, at most the build's limit and at most N.
int default_real_space_points(std::size_t data_points);

// s(1) * RMAX above pi (3.1416 as a single-precision constant): the data begin too far out to
// show the largest sizes of the range, which the definition warns about.
bool dmax_smin_exceeds_pi(double s1, double rmax);

}  // namespace vard
