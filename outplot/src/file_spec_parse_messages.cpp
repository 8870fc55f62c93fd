/*
 * Formats R02PFS's messages. Each has the "-E- R02PFS: " head and the text, followed by the
 * specification in quotes on a continuation line.
 */
#include <array>

#include "file_spec_internal.hpp"
#include "util/messages.hpp"

namespace outplot::file_spec {

namespace {

constexpr std::string_view parse_head = "-E- R02PFS: ";

}  // namespace

std::string_view parse_label(int code) {
    static constexpr std::array<std::string_view, 7> labels = {
        "NULL", "NODE", "DEVICE", "DIRECTORY", "FILE NAME", "EXTENSION", "OTHER"};
    // A code outside 0..6 is labelled "NULL", like element_none.
    return code >= 0 && code < 7 ? labels[static_cast<std::size_t>(code)] : labels[0];
}

void report_parse_error(std::string_view text, std::string_view spec) {
    util::i05mes(std::string(parse_head) + std::string(text) + continuation + quoted(spec));
}

void report_parse_summary(int status, std::string_view label, std::string_view spec) {
    const std::string name(label);
    std::string reason;
    // Only statuses -1 to -5 produce a line. For example, -2 with "DEVICE" prints "-E- R02PFS:
    // DEVICE field not in order in", followed by the quoted specification.
    switch (status) {
        case -1: reason = "Multiple " + name + " definition"; break;
        case -2: reason = name + " field not in order"; break;
        case -3: reason = "Wrong " + name + " field"; break;
        case -4: reason = "Something wrong"; break;
        case -5: reason = "Dimensioned " + name + " field length exceeded"; break;
        default: return;
    }
    util::i05mes(std::string(parse_head) + reason + " in" + continuation + quoted(spec));
}

}  // namespace outplot::file_spec
