/*
 * Turns the engine's fatal stops into JobFailure exceptions while a BatchCallScope is alive, and
 * otherwise ends the program; one static flag records whether a call is running.
 */
#include "batch_failure.hpp"

#include <string>

#include "util/record.hpp"
#include "util/stop.hpp"

namespace vard::detail {

namespace {

bool& inside_batch_call() {
    static bool inside = false;
    return inside;
}

// Inside a call, a nonzero status throws with the last record error text, or with a text naming
// the status when that one is empty.
void require(int status, bool written) {
    if (status == 0) return;
    if (!inside_batch_call()) util::require_record(status);
    const std::string& message = util::last_record_error();
    JobFailure failure(message.empty() ? "Record failed with status " + std::to_string(status) : message);
    failure.write_failure = written;
    throw failure;
}

}  // namespace

BatchCallScope::BatchCallScope() { inside_batch_call() = true; }

BatchCallScope::~BatchCallScope() { inside_batch_call() = false; }

void fail_job(std::string_view text) {
    if (inside_batch_call()) throw JobFailure(std::string(text));
    util::stop_on_error(text);
}

void require_record(int status) { require(status, false); }

void require_written(int status) { require(status, true); }

}  // namespace vard::detail
