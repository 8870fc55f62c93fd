/*
 * Gives the outplot build its switches: no console output, a decimal comma, roundoff guards, split
 * message marks, and the splitter and line-reader message settings.
 */
#include "util/build_variant.hpp"

namespace util {

const BuildVariant& build_variant() {
    static constexpr BuildVariant variant{
        .engine_console_output = false,
        .split_message_marks = true,
        .roundoff_guards = true,
        .splitter_severity_first_messages = true,
        .line_reader_fatal_read_message = true,
        .line_reader_comment_and_unended_statuses = true,
        .decimal_comma = true,
    };
    return variant;
}

}  // namespace util
