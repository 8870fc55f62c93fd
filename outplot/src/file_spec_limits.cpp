/*
 * Gives the largest length an element may have on a named file system. Z03FSLEN upper-cases both
 * identifiers, takes the first row of the limit table that has a prefix of the file-system
 * identifier, and maps the element identifier to a code by its leading letters. The code picks
 * that row's column. An unknown file system gets a warning status of -10 and the generic limits.
 * blank_file_spec_elements builds the six blank element buffers the parsers fill.
 */
#include <array>

#include "file_spec_internal.hpp"
#include "outplot/file_spec.hpp"
#include "util/messages.hpp"
#include "util/text.hpp"

// Field limits of the elements on each file system.

namespace outplot {

namespace {

using Limits = std::array<int, 6>;  // NODE, DEVICE, DIRECTORY, NAME, EXTENSION, OTHER

struct LimitRow {
    std::array<std::string_view, 2> prefixes;
    Limits limits;
    bool full_node_name;  // the element NODE must be named in full
};

// Rows are tried in this order and matched by prefix, so "FAT32" must come before "FAT". For
// example, "FAT32" takes row one (255), while "FAT16" or plain "FAT" falls through to row two (8
// for NAME).
constexpr LimitRow limit_rows[] = {
    {{"FAT32", "NTFS"}, {255, 255, 255, 255, 255, 0}, true},
    {{"FAT", "FAT16"}, {8, 1, 255, 8, 3, 0}, true},
    {{"VMS", "VMS"}, {256, 256, 256, 256, 256, 256}, false},
    {{"UNIX", "UNIX"}, {255, 255, 255, 255, 255, 255}, false},
};
// Used only when no row matched, after status has been set to -10.
constexpr Limits unknown_limits = {255, 255, 255, 255, 255, 255};

// Element code (1..6) named by the beginning of `id`, 0 for none.
int element_code(const std::string& id, bool full_node_name) {
    // On the FAT and NTFS rows, NODE must be spelled out in full. Elsewhere "NO" is enough. "NA"
    // still reaches NAME, and a lone "N" matches nothing.
    if (id.starts_with(full_node_name ? "NODE" : "NO")) return element_node;
    if (id.starts_with("DEV")) return element_device;
    if (id.starts_with("DIR")) return element_directory;
    if (id.starts_with("NA")) return element_name;
    if (id.starts_with("EX")) return element_extension;
    if (id.starts_with("OT")) return element_other;
    return element_none;
}

}  // namespace

FileSpecElements blank_file_spec_elements(std::size_t length) {
    FileSpecElements elements;
    elements.fill(std::string(length, ' '));
    return elements;
}

int Z03FSLEN(std::string_view file_system, std::string_view element_id, int& status) {
    status = 0;
    const std::string identifier = file_spec::normalised_identifier(file_system);
    const std::string element = file_spec::normalised_identifier(element_id);
    const LimitRow* row = nullptr;
    for (const LimitRow& candidate : limit_rows) {
        for (const std::string_view prefix : candidate.prefixes) {
            // Either prefix of a row selects it. The outer loop stops at the first row that
            // matched.
            if (identifier.starts_with(prefix)) row = &candidate;
        }
        if (row != nullptr) break;
    }
    if (row == nullptr) {
        status = -10;
        // A blank identifier is shown as a single blank between the quotes.
        const std::string shown = identifier.empty() ? std::string(" ") : std::string(file_spec::trimmed(file_system));
        util::i05mes(util::fixed_text(util::message_head("Z03FSLEN", 'W') +
                                          "Unknown file system identifier: " + file_spec::quoted(shown) + ".",
                                      80));
    }
    const Limits& limits = row != nullptr ? row->limits : unknown_limits;
    const int code = element_code(element, row != nullptr && row->full_node_name);
    // Codes 1..6 index columns 0..5. An unrecognised element returns 0 without changing the
    // status. For example, ("fat16", "ext") selects row two and code 5, giving limits[4] = 3.
    return code == element_none ? 0 : limits[static_cast<std::size_t>(code - 1)];
}

}  // namespace outplot
