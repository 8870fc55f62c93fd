#include "data_input.hpp"
#include "engine.hpp"
#include "problem_definition.hpp"
#include "solution.hpp"

namespace vard {

namespace {

using JobPhase = void (*)(EngineSession&, JobState&);

// Every job runs these in order; each leaves in the job what the next one starts from. Data
// input and preparation come first; problem definition, kernel set-up, the ALPHA search, the
// solution with its results, and the error estimate follow it.
constexpr JobPhase job_phases[] = {read_and_prepare_data, define_problem, run_alpha_search, run_results,
                                   run_error_estimate};

}  // namespace

void run_job_phases(EngineSession& session, JobState& job) {
    for (const JobPhase phase : job_phases) phase(session, job);
}

}  // namespace vard
