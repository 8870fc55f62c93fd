#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Formatted records: every record the suite writes or reads is laid out by a format list
// such as "(5E12.4)" or "(1H , E11.4, 6F8.4, F9.5)", or by the list-directed layout.
// Records go to a numbered channel (see channels.hpp) or into a fixed-length text in
// memory, which is exactly one record of its own length.
//
// Every operation returns a status: 0 success, a positive value for an error condition
// (a bad field, a failed write, a text in memory too short), a negative value for an end
// condition (end of the input before the values were complete).

namespace util {

// A value written by a record; texts are written over their full length.
using OutValue = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string_view>;
// A variable filled by a read; a std::string's size is its declared length.
using InRef = std::variant<std::int32_t*, float*, double*, bool*, std::string*>;

int write_record(int channel, std::string_view format, std::span<const OutValue> values);
int write_record(int channel, std::string_view format, std::initializer_list<OutValue> values = {});
int write_record(std::string& text, std::string_view format, std::span<const OutValue> values);
int write_record(std::string& text, std::string_view format, std::initializer_list<OutValue> values);

int read_record(int channel, std::string_view format, std::span<const InRef> variables);
int read_record(int channel, std::string_view format, std::initializer_list<InRef> variables);
int read_record(std::string_view text, std::string_view format, std::span<const InRef> variables);
int read_record(std::string_view text, std::string_view format, std::initializer_list<InRef> variables);
// Reads the next record of a channel whole, however long, without its line end: for an answer
// whose characters all count. The status and message are those read_record gives.
int read_whole_record(int channel, std::string& record);

int write_list(int channel, std::span<const OutValue> values);
int write_list(int channel, std::initializer_list<OutValue> values);
int write_list(std::string& text, std::span<const OutValue> values);
int write_list(std::string& text, std::initializer_list<OutValue> values);

int read_list(int channel, std::span<const InRef> variables);
int read_list(int channel, std::initializer_list<InRef> variables);
int read_list(std::string_view text, std::span<const InRef> variables);
int read_list(std::string_view text, std::initializer_list<InRef> variables);

// The message of the last read or write that failed, such as
// "Bad real number in item 1 of list input".
const std::string& last_record_error();
// The system's error number of the last failure when the system refused a read or write of a
// channel (ENOSPC, EFBIG...), else 0.
int last_record_system_error();

// For a read or write whose failure the program cannot handle: a nonzero status ends the
// program with record_error_text(status) on standard error and exit status 2.
void require_record(int status);
// What require_record reports for a nonzero status: last_record_error(), or "Record failed
// with status " and the status when no message was kept.
std::string record_error_text(int status);
// Ends the program as require_record does, with the given text.
[[noreturn]] void stop_on_record_error(std::string_view text);

}  // namespace util
