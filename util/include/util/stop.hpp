#pragma once

#include <string_view>

// Ways a program ends before the end of its main routine.

namespace util {

// A normal end: nothing printed, exit status 0.
[[noreturn]] void stop();
// A normal end with a text: "STOP " and the text on standard error, exit status 0.
[[noreturn]] void stop(std::string_view text);
// An end forced by an error: "STOP " and the text on standard error, exit status 1.
[[noreturn]] void stop_on_error(std::string_view text);

}  // namespace util
