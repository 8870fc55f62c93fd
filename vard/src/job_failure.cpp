/*
 * Turns failures into exceptions: a nonzero record status becomes a JobFailure carrying the
 * status's text and the last system error number, a value that is not finite becomes a NotFinite
 * with a "VARD: " message, and end_program ends the program according to the failure's kind.
 */
#include "job_failure.hpp"

#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>

#include "util/record.hpp"
#include "util/stop.hpp"

namespace vard::detail {

namespace {

void require(int status, JobFailure::Kind kind) {
    // The system error number is fetched when the exception is built and is kept as its
    // system_error().
    if (status != 0) throw JobFailure(kind, util::record_error_text(status), util::last_record_system_error());
}

}  // namespace

void fail_job(std::string_view text) { throw JobFailure(JobFailure::Kind::stop, std::string(text)); }

void require_record(int status) { require(status, JobFailure::Kind::record); }

void require_written(int status) { require(status, JobFailure::Kind::output_record); }

void require_finite(std::span<const double> values, NotFinite::Source source, std::string_view what) {
    for (const double value : values) require_finite(value, source, what);
}

void require_finite(double value, NotFinite::Source source, std::string_view what) {
    if (!std::isfinite(value)) throw NotFinite(source, "VARD: " + std::string(what));
}

void require_finite_record(std::span<const util::OutValue> values) {
    for (const util::OutValue& value : values) {
        // Only the floating-point alternatives of the record value are tested; text and integer
        // values always pass.
        const bool finite = std::visit(
            [](const auto& v) {
                using Value = std::decay_t<decltype(v)>;
                if constexpr (std::is_floating_point_v<Value>) {
                    return std::isfinite(v);
                } else {
                    return true;
                }
            },
            value);
        if (!finite) {
            throw NotFinite(NotFinite::Source::results, "VARD: a result for the output file is not a finite number");
        }
    }
}

void fail_write(std::string_view what, int code) {
    throw JobFailure(JobFailure::Kind::output_record,
                     "Cannot write to " + std::string(what) + ": " + std::string(std::strerror(code)), code);
}

void end_program(const JobFailure& failure) {
    // A stop-kind failure, including every NotFinite, goes to stop_on_error; record and
    // output-record failures go to stop_on_record_error.
    if (failure.kind() == JobFailure::Kind::stop) util::stop_on_error(failure.what());
    util::stop_on_record_error(failure.what());
}

}  // namespace vard::detail
