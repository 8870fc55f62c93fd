#pragma once

#include <stdexcept>
#include <string_view>

// Failures that end the interactive engine: a data file without a title line, a job too small
// to solve, a record the output file does not take. Inside a batch call they end the call
// instead, so that the front end that made it can report them and go on.

namespace vard::detail {

// Thrown in place of ending the program while a batch call runs.
class JobFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Whether the failure is a write to a file that did not succeed.
    bool write_failure = false;
};

// Marks the lifetime of one batch call; calls do not nest.
class BatchCallScope {
public:
    BatchCallScope();
    ~BatchCallScope();
    BatchCallScope(const BatchCallScope&) = delete;
    BatchCallScope& operator=(const BatchCallScope&) = delete;
};

// Ends the program with "STOP " and the text (exit status 1), or throws JobFailure with it
// during a batch call.
[[noreturn]] void fail_job(std::string_view text);

// Do nothing for status 0. Otherwise they end the program as util::require_record does (exit
// status 2), or throw JobFailure during a batch call: require_written for the records of the
// engine output file, require_record for any other.
void require_record(int status);
void require_written(int status);

}  // namespace vard::detail
