#include <cstddef>

#include "data_input.hpp"
#include "engine.hpp"
#include "engine_console.hpp"
#include "job_failure.hpp"
#include "job_output.hpp"
#include "keyword_table.hpp"
#include "problem_definition.hpp"
#include "solution.hpp"

namespace vard {

namespace {

using detail::NotFinite;

// A job state as the job loop starts it, keeping nothing of an earlier attempt.
void start_afresh(EngineSession& session, JobState& job) {
    job = JobState{};
    session.form.ipow = 0;
}

// The problem definition, the kernel set-up and the ALPHA search on the prepared data. Numbers
// that leave the range of the computation there ask again for the answer they came from: RMAX
// for a computed kernel, LKERN for one read from the kernel-storage file (the definition then
// starts again from the data as they were prepared), the data file for data whose weights are
// not finite (false: the job starts again from its data input). The records of a refused
// attempt are dropped.
bool solve_problem(EngineSession& session, JobState& job) {
    const Curve prepared = job.curve;
    const std::size_t prepared_records = held_records_mark(session);
    for (;;) {
        define_problem(session, job);
        try {
            run_alpha_search(session, job);
            return true;
        } catch (const NotFinite& failure) {
            if (failure.source() == NotFinite::Source::results) throw;
            detail::console_record("(A)", {" " + std::string(failure.what())});
            if (failure.source() == NotFinite::Source::data) {
                refuse_value("INPUT1");
                return false;
            }
            refuse_value(job.problem.kernel_source == KernelSource::read ? "LKERN" : "RMAX");
        }
        drop_held_records(session, prepared_records);
        job.curve = prepared;
        job.zero = numerics::EndConditions{};
        job.kernel_file.clear();
        job.side_files.clear();
        job.problem = Problem{};
        job.solution = SolutionState{};
        session.form.ipow = 0;
    }
}

}  // namespace

// Data input and preparation come first; problem definition, kernel set-up and the ALPHA search
// follow it, then the solution with its results and the error estimate. The output file takes
// the job's records when the job has ended: a job that fails on the way leaves it as it was.
// Records that the system refused to hold (the memory for them ran out) fail the job as a failure
// to write the output file that they were to fill.
void run_job_phases(EngineSession& session, JobState& job) {
    hold_job_records(session);
    const std::size_t job_start = held_records_mark(session);
    try {
        for (;;) {
            read_and_prepare_data(session, job);
            if (solve_problem(session, job)) break;
            drop_held_records(session, job_start);
            start_afresh(session, job);
        }
        run_results(session, job);
        run_error_estimate(session, job);
    } catch (const detail::JobFailure& failure) {
        if (held_records_refused(failure)) fail_output_file(job.output, failure.system_error());
        throw;
    }
    commit_job_records(session, job.output);
}

}  // namespace vard
