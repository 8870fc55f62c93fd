#include "batch_job.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <optional>
#include <utility>

#include "batch_data_input.hpp"
#include "data_input.hpp"
#include "engine.hpp"
#include "error_estimate.hpp"
#include "job_failure.hpp"
#include "keyword_table.hpp"
#include "output_file.hpp"
#include "problem_definition.hpp"
#include "solution.hpp"
#include "util/channels.hpp"
#include "util/int_to_text.hpp"
#include "util/number_to_text.hpp"
#include "util/system_information.hpp"
#include "util/text.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard::detail {

namespace {

// The longest file name an argument may give.
constexpr std::size_t name_columns = 256;
// Where the blocks of a call without an output file go: every writer of the job then runs
// as usual and nothing is kept.
constexpr const char* discarded_output = "/dev/null";
// The skips are read back from the table with "(BN,I4)".
constexpr int largest_skip = 9999;

// The batch form's date-time text, the platform's conventional 24 characters
// ("Mon Dec 14 11:02:46 2026"); the Monte-Carlo seed is taken from its year.
std::string batch_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    const std::size_t length = std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return std::string(text, length);
}

void set_keyword(std::string_view keyword, std::string_view value) { table_entry(keyword).set_value(value); }

std::string count_text(int value) {
    std::string text(value_length(), ' ');
    int used = 0;
    int ierr = 0;
    util::r02i2c1(value, text, used, ierr);
    return text;
}

std::string real_text(double value) {
    std::string text(value_length(), ' ');
    int used = 0;
    int ierr = 0;
    util::r02r2c3(text, value, used, 1, ierr);
    return text;
}

// The built-in table with the call's arguments: one job of type 0 on [0, Dmax] with p(r) = 0
// at both ends and no slit smearing.
void load_call_table(const EngineSession& session, const BatchArguments& arguments) {
    tabini(configuration_channel, session.graphics_system);
    set_keyword("NSKIP1", count_text(arguments.nskip1));
    set_keyword("NSKIP2", count_text(arguments.nskip2));
    set_keyword("JOBTYP", "0");
    set_keyword("RMIN", "0");
    set_keyword("RMAX", real_text(arguments.dmax));
    set_keyword("LZRMIN", "Yes");
    set_keyword("LZRMAX", "Yes");
    for (const std::string_view keyword : {"AH1", "LH1", "AW1", "LW1"}) set_keyword(keyword, "0");
}

bool usable_arguments(const BatchArguments& arguments) {
    const auto usable_skip = [](int skip) { return skip >= 0 && skip <= largest_skip; };
    return std::isfinite(arguments.dmax) && arguments.dmax > 0.0 && usable_skip(arguments.nskip1) &&
           usable_skip(arguments.nskip2);
}

// A name argument's significant part: the file the classic runvard's own loader and checks
// take for the same argument. None when it is longer than a name may be: cut, it would name
// another file.
std::optional<std::string> argument_file_name(std::string_view argument) {
    const std::string_view name = util::significant_part(argument);
    if (name.size() > name_columns) return std::nullopt;
    return std::string(name);
}

// Lends the kept arrays to a job for one call, emptied as a fresh job's are, and takes them
// back when it ends, however it ends.
class ArrayLoan {
public:
    ArrayLoan(KeptArrays& kept, JobState& job) : kept_(kept), job_(job) {
        job_.problem.design_matrix = std::move(kept_.design_matrix);
        job_.problem.design_matrix.clear();
        job_.solution.workspace = std::move(kept_.workspace);
        job_.solution.workspace.resize(0);
    }
    ArrayLoan(const ArrayLoan&) = delete;
    ArrayLoan& operator=(const ArrayLoan&) = delete;
    ~ArrayLoan() {
        kept_.design_matrix = std::move(job_.problem.design_matrix);
        kept_.workspace = std::move(job_.solution.workspace);
    }

private:
    KeptArrays& kept_;
    JobState& job_;
};

// Drops the output records of a call that keeps no output file, and keeps them again when the
// call ends, however it ends: a later call, or the interactive engine in the same process,
// finds every record kept.
class DroppedRecords {
public:
    explicit DroppedRecords(bool dropped) { discard_output_records(dropped); }
    DroppedRecords(const DroppedRecords&) = delete;
    DroppedRecords& operator=(const DroppedRecords&) = delete;
    ~DroppedRecords() { discard_output_records(false); }
};

// The status of a file that would not open (`file_fault` when the file is at fault). The system
// may fail to open a good file for a cause of its own, no descriptor left to the process or to
// the system, a failing disk: that is no fault of the file, nor of the data or the Dmax, and a
// front end must not take it for one. Memory the system could not have for it is memory that
// the job could not have.
BatchStatus open_failure(int code, BatchStatus file_fault) {
    switch (code) {
        case ENOMEM: return BatchStatus::out_of_memory;
        case EMFILE:
        case ENFILE:
        case EIO: return BatchStatus::system_failure;
        default: return file_fault;
    }
}

// The output file is written under a new name in its folder and moved over the named one only
// when the job is complete (finish_output), so that a reader sees the earlier file or the whole
// new one, never half a job or the records of two runs mixed; a device under the name, the null
// device of a call without output among them, takes the records as they come.
BatchStatus open_output(const BatchArguments& arguments, const std::string& stamp, BatchResults& results) {
    if (names_no_output(arguments.output_file)) {
        results.system_error = util::open_channel(output_channel, discarded_output, util::OpenMode::replace);
        return results.system_error == 0 ? BatchStatus::ok
                                         : open_failure(results.system_error, BatchStatus::output_unwritable);
    }
    const std::optional<std::string> data_name = argument_file_name(arguments.data_file);
    const std::optional<std::string> output_name = argument_file_name(arguments.output_file);
    if (!data_name || !output_name) return BatchStatus::output_unwritable;
    // Writing the output file over the data file would destroy the data before they are read.
    if (same_file(*data_name, *output_name)) return BatchStatus::output_unwritable;
    results.system_error = util::open_channel(output_channel, *output_name, util::OpenMode::replace);
    if (results.system_error != 0) return open_failure(results.system_error, BatchStatus::output_unwritable);
    write_banner(batch_version, stamp);
    return BatchStatus::ok;
}

// Ends the output of a complete job: a new file takes the place of the named one.
BatchStatus finish_output(BatchResults& results) {
    results.system_error = util::commit_channel(output_channel);
    return results.system_error == 0 ? BatchStatus::ok : BatchStatus::output_write_failed;
}

// The phases after data input, as in the interactive engine; the total estimate is taken from
// the accepted solution before the noisy copies are solved.
//
// A call that keeps no output file solves no noisy copies when their errors are certainly
// finite numbers. The Monte-Carlo estimate gives the errors of p(r), Rg and I(0), which only
// the output file shows: the call returns the total, Rg and I(0) of the accepted solution, none
// of which depends on it. What the caller can see of it is only whether the errors are finite
// (a job whose errors are not fails with results_not_finite), and where a bound cannot promise
// that, the copies are solved as in any call. Nor does a later call depend on it: every copy
// restarts the noise generator from its fixed seed, skipped by a count from the call's own
// date-time stamp, so no state of the estimate passes from one call to the next.
void solve_job(EngineSession& session, JobState& job, const std::string& stamp, bool keeps_output,
               BatchResults& results) {
    define_problem(session, job);
    run_alpha_search(session, job);
    run_results(session, job);
    results.total = session.expert.vardexp.total;
    SolveContext context = solve_context(session, job);
    if (keeps_output || !errors_certainly_finite(context)) estimate_errors(context, stamp);
    write_distribution(context);
    results.rg = job.solution.rg_real;
    results.i0 = job.solution.i0_real;
}

}  // namespace

BatchStatus run_batch_job(BatchSession& batch, const BatchArguments& arguments, BatchResults& results) {
    if (!usable_arguments(arguments)) fail_job("Dmax must be positive and the skips 0 to 9999");
    EngineSession& session = batch.engine;
    util::fill_system_information();
    session.graphics_system = graphics_system_name(util::system_information().operating_system);
    session.form.ipow = 0;
    JobState job;
    const ArrayLoan loan(batch.arrays, job);
    const bool keeps_output = !names_no_output(arguments.output_file);
    const DroppedRecords dropped(!keeps_output);
    load_call_table(session, arguments);

    const std::optional<std::string> data_name = argument_file_name(arguments.data_file);
    if (!data_name) return BatchStatus::input_unreadable;
    results.system_error = util::open_channel(data_channel, *data_name, util::OpenMode::read);
    if (results.system_error != 0) return open_failure(results.system_error, BatchStatus::input_unreadable);
    const std::string stamp = batch_stamp();
    if (const BatchStatus status = open_output(arguments, stamp, results); status != BatchStatus::ok) return status;

    const BatchStatus read = read_batch_data(job, *data_name, keeps_output, batch.prepared);
    if (read != BatchStatus::ok) return read;
    solve_job(session, job, stamp, keeps_output, results);
    return finish_output(results);
}

}  // namespace vard::detail
