#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/record.hpp"

// Failures that end a job: a data file without a title line or without data, a job too small
// to solve, a record that cannot be read or written. Each is thrown as a JobFailure that
// carries how it ends the interactive program; the job loop ends the program with it, the
// batch form turns it into the call's status so that the front end can report it and go on.

namespace vard::detail {

class JobFailure : public std::runtime_error {
public:
    enum class Kind {
        // A job the engine cannot run: "STOP " and the message on standard error, exit status 1.
        stop,
        // A record that cannot be read or written: the message on standard error, exit status 2.
        record,
        // The same for a record of the engine output file.
        output_record,
    };

    JobFailure(Kind kind, const std::string& message, int system_error = 0)
        : std::runtime_error(message), kind_(kind), system_error_(system_error) {}

    Kind kind() const { return kind_; }
    int exit_status() const { return kind_ == Kind::stop ? 1 : 2; }
    // The system's error number when the system refused a read or write (ENOSPC, EFBIG...), else 0.
    int system_error() const { return system_error_; }

private:
    Kind kind_;
    int system_error_;
};

// A value that is not a finite number where the job needs one: data or answers that lie
// beyond what the computation can hold. A JobFailure of kind stop that says where it arose, so
// that the interactive engine can ask again for what it came from and the batch form can tell
// data that no trial size can use from one trial that failed.
class NotFinite : public JobFailure {
public:
    enum class Source {
        data,     // the weighted data, before the range of sizes or the kernel plays a part
        problem,  // the weighted problem or a solution of the ALPHA search: the range or the kernel
        results,  // the final results, their errors, or a value on its way to the output file
    };

    NotFinite(Source source, const std::string& message) : JobFailure(Kind::stop, message), source_(source) {}

    Source source() const { return source_; }

private:
    Source source_;
};

// Throws a JobFailure of kind stop with the text.
[[noreturn]] void fail_job(std::string_view text);

// Throw NotFinite from `source` with "VARD: " and `what` when a value is not finite: of the
// values, or the one value. The record form checks the reals among a record's values before
// they reach the output file (source results).
void require_finite(std::span<const double> values, NotFinite::Source source, std::string_view what);
void require_finite(double value, NotFinite::Source source, std::string_view what);
void require_finite_record(std::span<const util::OutValue> values);

// Do nothing for status 0; otherwise they throw a JobFailure with the message and the system's
// error number of the failed record: require_written (kind output_record) for the records of the
// engine output file, require_record (kind record) for any other.
void require_record(int status);
void require_written(int status);

// Throws a JobFailure of kind output_record for a flush of the results that failed with the
// system's error number `code`: "Cannot write to " `what` ": " and the error's text, the number
// kept as its system_error().
[[noreturn]] void fail_write(std::string_view what, int code);

// Ends the interactive program the way the failure's kind says.
[[noreturn]] void end_program(const JobFailure& failure);

}  // namespace vard::detail
