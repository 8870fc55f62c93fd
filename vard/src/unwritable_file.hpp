#pragma once

#include <string>
#include <string_view>

// Why a file that a job is to write cannot be written, found before anything is written there.

namespace vard {

// "The KIND file "NAME" cannot be written: CAUSE" with the cause util::examine_output() finds
// (it names the file or its folder); when it finds none, `opening_error`, the system's error
// number of an opening that failed, is named instead. Empty when the file can be written and no
// opening failed. Asking creates and changes nothing.
std::string unwritable_file_cause(std::string_view kind, const std::string& name, int opening_error = 0);

}  // namespace vard
