/*
 * Builds the message naming why a job's file cannot be written. A cause from
 * util::examine_output() counts only when its error is nonzero and takes precedence; otherwise the
 * opening's error number is turned into text.
 */
#include "unwritable_file.hpp"

#include <cstring>

#include "util/safe_output.hpp"

namespace vard {

std::string unwritable_file_cause(std::string_view kind, const std::string& name, int opening_error) {
    const util::OutputTarget target = util::examine_output(name);
    std::string cause = target.error != 0 ? target.cause : "";
    if (cause.empty() && opening_error != 0) cause = std::strerror(opening_error);
    if (cause.empty()) return {};
    return "The " + std::string(kind) + " file \"" + name + "\" cannot be written: " + cause;
}

}  // namespace vard
