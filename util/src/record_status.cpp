/*
 * Keeps the message and system error number of the last failure in function-local statics, which
 * every caller shares. It can also stop the program when a status is nonzero. Each fail overwrites
 * the earlier message, so a message must be read before the next failure.
 */
#include "record_status.hpp"

#include <cstdlib>
#include <string>
#include <utility>

#include "util/channels.hpp"
#include "util/record.hpp"

namespace util {

namespace {

std::string& last_error() {
    static std::string message;
    return message;
}

int& last_system_error() {
    static int code = 0;
    return code;
}

}  // namespace

int record_status::fail(int status, std::string message, int system_error) {
    last_error() = std::move(message);
    last_system_error() = system_error;
    return status;
}

const std::string& last_record_error() { return last_error(); }

int last_record_system_error() { return last_system_error(); }

std::string record_error_text(int status) {
    const std::string& message = last_error();
    // Falls back to the bare status when no message was ever stored.
    return message.empty() ? "Record failed with status " + std::to_string(status) : message;
}

void stop_on_record_error(std::string_view text) {
    write_text(standard_error, text);
    end_record(standard_error);
    // Exit status 2 follows the message, which is written as one line on standard_error.
    std::exit(2);
}

void require_record(int status) {
    if (status != 0) stop_on_record_error(record_error_text(status));
}

}  // namespace util
