/*
 * Runs each phase on a SolveContext built fresh from the engine session and the job. Every field
 * is a reference into them, so what one phase writes (the chosen ALPHA, the solution, the criteria
 * parameters) is what the next phase reads.
 */
#include "alpha_search.hpp"
#include "error_estimate.hpp"
#include "solution.hpp"

namespace vard {

SolveContext solve_context(EngineSession& session, JobState& job) {
    // A second data file that gave no point leaves a job of one run.
    const int runs = job.runs == 2 && job.curve.size() > job.curve.n1 ? 2 : 1;
    return SolveContext{job.problem,
                        job.zero,
                        session.form,
                        job.curve,
                        runs,
                        session.expert.vardexp,
                        session.expert.names,
                        session.expert.changed,
                        PlotSetup{session.screen_terminal, session.printer_terminal, session.viewport,
                                  job.input_files_line},
                        job.solution};
}

void run_alpha_search(EngineSession& session, JobState& job) {
    SolveContext context = solve_context(session, job);
    search_alpha(context);
}

void run_results(EngineSession& session, JobState& job) {
    SolveContext context = solve_context(session, job);
    settle_solution(context);
}

void run_error_estimate(EngineSession& session, JobState& job) {
    SolveContext context = solve_context(session, job);
    estimate_errors(context);
    // The distribution table comes after the estimate because each row includes p_error.
    write_distribution(context);
}

}  // namespace vard
