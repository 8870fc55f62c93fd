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

}  // namespace

int record_status::fail(int status, std::string message) {
    last_error() = std::move(message);
    return status;
}

const std::string& last_record_error() { return last_error(); }

void require_record(int status) {
    if (status == 0) return;
    const std::string& message = last_error();
    write_text(standard_error,
               message.empty() ? "Record failed with status " + std::to_string(status) : message);
    end_record(standard_error);
    std::exit(2);
}

}  // namespace util
