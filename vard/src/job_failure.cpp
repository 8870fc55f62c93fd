#include "job_failure.hpp"

#include <cstring>

#include "util/record.hpp"
#include "util/stop.hpp"

namespace vard::detail {

namespace {

void require(int status, JobFailure::Kind kind) {
    if (status != 0) throw JobFailure(kind, util::record_error_text(status));
}

}  // namespace

void fail_job(std::string_view text) { throw JobFailure(JobFailure::Kind::stop, std::string(text)); }

void require_record(int status) { require(status, JobFailure::Kind::record); }

void require_written(int status) { require(status, JobFailure::Kind::output_record); }

void fail_write(std::string_view what, int code) {
    throw JobFailure(JobFailure::Kind::output_record,
                     "Cannot write to " + std::string(what) + ": " + std::string(std::strerror(code)));
}

void end_program(const JobFailure& failure) {
    if (failure.kind() == JobFailure::Kind::stop) util::stop_on_error(failure.what());
    util::stop_on_record_error(failure.what());
}

}  // namespace vard::detail
