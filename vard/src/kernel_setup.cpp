#include "kernel_setup.hpp"

#include <cstring>
#include <string>
#include <string_view>

#include "engine_console.hpp"
#include "graphics/plot.hpp"
#include "job_failure.hpp"
#include "kernel_compute.hpp"
#include "kernel_file.hpp"
#include "keyword_table.hpp"
#include "problem.hpp"
#include "problem_definition.hpp"
#include "problem_report.hpp"
#include "unwritable_file.hpp"
#include "util/build_variant.hpp"
#include "util/channels.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard {

namespace {

KernelRecords records_of(const Problem& problem, const numerics::EndConditions& zero,
                         const numerics::BasisFunctionTable& form) {
    return {problem.job, problem.nr, problem.rmin, problem.rmax, problem.r_step, zero,
            problem.design_matrix, form, problem.rad56};
}

void take_records(KernelRecords&& records, EngineSession& session, JobState& job) {
    Problem& problem = job.problem;
    problem.job = records.job;
    problem.nr = records.nr;
    problem.rmin = records.rmin;
    problem.rmax = records.rmax;
    problem.r_step = records.r_step;
    problem.rad56 = records.rad56;
    problem.design_matrix = std::move(records.matrix);
    job.zero = records.zero;
    session.form = records.form;
    make_real_space_grid(problem, job.zero);
}

// The file's matrix with the problem it belongs to, when the file fits the current job.
bool read_kernel(KernelFile& file, EngineSession& session, JobState& job) {
    const KernelFileLimits limits{static_cast<int>(job.curve.size()), session.form.ntab,
                                  util::build_variant().real_space_point_limit};
    std::optional<KernelRecords> records = file.read(limits);
    file.close();
    if (!records) return false;
    take_records(std::move(*records), session, job);

    const Problem& problem = job.problem;
    detail::write_kernel_read(problem.job, problem.nr, problem.rmin, problem.rmax);
    if (dmax_smin_exceeds_pi(job.curve.s.front(), problem.rmax)) {
        detail::write_range_warning(job.curve.s.front() * problem.rmax);
    }
    detail::write_end_conditions(job.zero, detail::Echo::console_too);
    return true;
}

void compute_and_store_kernel(KernelFile& file, const std::string& name, EngineSession& session,
                              JobState& job) {
    detail::compute_design_matrix(session, job);
    if (const int code = file.write(records_of(job.problem, job.zero, session.form)); code != 0) {
        detail::fail_job("Error writing the kernel file " + util::file_name(name) + ": " + std::strerror(code));
    }
    file.close();
}

// A kernel file written over one of the job's files would destroy it: the data files and
// vard.cfg that it reads, and the output file that is to hold its results (made only when the
// job's records are released, so it may not exist yet).
bool overwrites_a_job_file(const std::string& path, const JobState& job) {
    return same_file(path, util::file_name(job.input1)) ||
           (job.runs == 2 && same_file(path, util::file_name(job.input2))) || same_file_or_place(path, job.output) ||
           names_configuration_file(path);
}

// Why KERNEL cannot name the file, or nothing: a kernel to be written must not overwrite a file
// the job reads or writes, nor the output file of an earlier job, a data or side file that an
// earlier job read (a kernel file it read may be rewritten), nor the printer output of the
// plots so far, which the next plot would write over; one to be read must not be the output
// file.
std::string_view kernel_name_refusal(const std::string& name, const EngineSession& session, const JobState& job,
                                     bool reading) {
    const std::string path = util::file_name(name);
    if (reading) return same_file(path, job.output) ? " The kernel file must not be the output file!" : "";
    if (overwrites_a_job_file(path, job) || same_file_as_any(path, session.outputs_written)) {
        return " The kernel file must not be a data, output or configuration file!";
    }
    if (same_file_as_any(path, job.side_files)) return " The kernel file must not be the expert or form-factor file!";
    if (same_file_as_any(path, session.files_read)) return " The kernel file must not be a file that the jobs read!";
    if (same_file_or_place_as_any(path, graphics::printer_outputs_written())) {
        return " The kernel file must not be the printer output file of the plots!";
    }
    return {};
}

// KERNEL, asked again while it names a file that the job must not use as its kernel file.
std::string ask_kernel_name(const EngineSession& session, const JobState& job, bool reading) {
    int flag = 0;
    for (;;) {
        std::string name = ctable("KERNEL", flag);
        const std::string_view refusal = kernel_name_refusal(name, session, job, reading);
        if (refusal.empty()) return name;
        detail::console_record("(A)", {refusal});
        flag = 1;
    }
}

}  // namespace

bool set_up_kernel(EngineSession& session, JobState& job, int& flag) {
    Problem& problem = job.problem;
    if (!util::build_variant().kernel_storage_file) {
        detail::compute_design_matrix(session, job);
    } else {
        const bool reading = problem.kernel_source == KernelSource::read;
        const std::string name = ask_kernel_name(session, job, reading);
        KernelFile file;
        if (const int code = file.open(name, reading ? KernelFile::Mode::read : KernelFile::Mode::write); code != 0) {
            if (!reading) explain_refusal("LKERN", unwritable_file_cause("kernel", util::file_name(name), code));
            flag = 1;
            return false;
        }
        job.kernel_file = util::file_name(name);
        // Read or written, it is a file of the run, which no plot may write.
        graphics::note_run_file(job.kernel_file);
        if (reading) {
            if (!read_kernel(file, session, job)) {
                detail::console_list({" Error reading the kernel file !"});
                flag = 1;
                return false;
            }
        } else {
            compute_and_store_kernel(file, name, session, job);
        }
    }
    problem.imax = prepare_data_for_solve(problem.job, problem.rad56, job.curve);
    return true;
}

}  // namespace vard
