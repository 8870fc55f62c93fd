#include "vard/batch.hpp"

#include <exception>
#include <new>

#include "batch_job.hpp"
#include "data_input.hpp"
#include "engine.hpp"
#include "job_failure.hpp"
#include "keyword_table.hpp"
#include "output_file.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"

// The entry of the batch form: every way a job can fail becomes the call's status, so that the
// front end decides what to report and the process goes on.

namespace vard {

namespace {

// What lasts from call to call: the criteria parameters, the basis-function table and the
// caches of the calls.
detail::BatchSession& batch_session() {
    static detail::BatchSession session;
    return session;
}

// Each call's files are closed when it ends, however it ends.
class CallChannels {
public:
    CallChannels() = default;
    CallChannels(const CallChannels&) = delete;
    CallChannels& operator=(const CallChannels&) = delete;
    ~CallChannels() {
        for (const int channel : {output_channel, configuration_channel, data_channel}) util::close_channel(channel);
    }
};

BatchStatus run_guarded(const detail::BatchArguments& arguments, detail::BatchResults& results) {
    const CallChannels channels;
    try {
        return detail::run_batch_job(batch_session(), arguments, results);
    } catch (const detail::NotFinite& failure) {
        return failure.source() == detail::NotFinite::Source::data ? BatchStatus::data_out_of_range
                                                                    : BatchStatus::results_not_finite;
    } catch (const detail::JobFailure& failure) {
        if (failure.kind() != detail::JobFailure::Kind::output_record) return BatchStatus::job_failed;
        results.system_error = util::last_record_system_error();
        return BatchStatus::output_write_failed;
    } catch (const KeywordUnanswerable&) {
        return BatchStatus::job_failed;
    } catch (const std::bad_alloc&) {
        // Not a job that failed on its data: the front end must not take it for one.
        return BatchStatus::out_of_memory;
    } catch (const std::exception&) {
        return BatchStatus::job_failed;
    }
}

int& last_system_error() {
    static int code = 0;
    return code;
}

}  // namespace

int batch_system_error() { return last_system_error(); }

BatchStatus vard_(std::string_view data_file, std::string_view output_file, double dmax, int nskip1, int nskip2,
                  double& constant, double& rg, double& i0, double& total) {
    detail::BatchResults results;
    const BatchStatus status = run_guarded({data_file, output_file, dmax, nskip1, nskip2}, results);
    last_system_error() = results.system_error;
    if (status != BatchStatus::ok) return status;
    constant = 1.0e-4;
    rg = results.rg;
    i0 = results.i0;
    total = results.total;
    return status;
}

std::string_view batch_status_text(BatchStatus status) {
    switch (status) {
        case BatchStatus::ok: return "the job is done";
        case BatchStatus::input_unreadable: return "the data file does not exist or cannot be read";
        case BatchStatus::output_unwritable: return "the output file cannot be written";
        case BatchStatus::job_failed: return "the engine could not run the job on these data";
        case BatchStatus::output_write_failed: return "the output file could not be completely written";
        case BatchStatus::no_data: return "the engine found no data in the data file";
        case BatchStatus::too_few_points: return "too few data points are left after the skips";
        case BatchStatus::data_out_of_range: return "the data lie beyond the range of the computation";
        case BatchStatus::results_not_finite: return "the results are not finite numbers";
        case BatchStatus::out_of_memory: return "the memory that the job needs could not be had";
        case BatchStatus::system_failure: return "the system could not open a file that the job needs";
    }
    return "unknown status";
}

}  // namespace vard
