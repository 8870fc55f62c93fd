#pragma once

#include <string>

// Status values of the formatted-record engine and the message of the last failure.

namespace util::record_status {

inline constexpr int end_of_input = -1;    // the input ended before the values were complete
inline constexpr int bad_value = 1;        // a field or value that cannot be read
inline constexpr int bad_format = 2;       // a malformed format list
inline constexpr int wrong_kind = 3;       // a value whose kind does not fit its descriptor
inline constexpr int channel_failure = 4;  // a channel not open, or a failed read or write
inline constexpr int record_overflow = 5;  // a record too long for its text or the record limit

// Stores the message returned by last_record_error(), and the system's error number of a
// failed read or write returned by last_record_system_error(), and passes the status on.
int fail(int status, std::string message, int system_error = 0);

}  // namespace util::record_status
