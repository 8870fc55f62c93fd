/*
 * Provides the small text helpers shared by the file-specification routines: trimming blanks,
 * upper-casing an identifier, sorting a file-system identifier into a family, and copying into
 * fixed-width buffers.
 */
#include "file_spec_internal.hpp"

#include "util/text.hpp"

namespace outplot::file_spec {

std::string trimmed(std::string_view text) {
    int first = 0;
    int last = 0;
    util::sigcha(text, first, last);
    // sigcha gives 1-based positions, and a `first` of 0 means there is no significant character,
    // so blank or empty text trims to an empty string.
    if (first == 0) return {};
    return std::string(text.substr(static_cast<std::size_t>(first - 1),
                                   static_cast<std::size_t>(last - first + 1)));
}

std::string normalised_identifier(std::string_view file_system) {
    std::string identifier = trimmed(file_system);
    util::r02case(identifier, 1);
    return identifier;
}

Family family_of(std::string_view file_system) {
    const std::string identifier = normalised_identifier(file_system);
    // Any identifier that begins with "FAT" counts, such as "FAT32" or "FAT16", but "NTFS" must
    // match exactly.
    if (identifier.starts_with("FAT") || identifier == "NTFS") return Family::fat;
    if (identifier == "UNIX") return Family::unix_like;
    if (identifier == "VMS") return Family::vms;
    return Family::unknown;
}

bool store(std::string& target, std::string_view value) {
    // The buffer's current size is its capacity. The fit is tested before the assignment, which
    // keeps that width and pads or cuts the value to it.
    const bool fits = value.size() <= target.size();
    target = util::fixed_text(value, target.size());
    return fits;
}

}  // namespace outplot::file_spec
