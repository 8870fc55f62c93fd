#pragma once

#include <string>
#include <string_view>

#include "outplot/file_spec.hpp"

// Shared pieces of the file-specification routines: the file-system families and the
// message layout.

namespace outplot::file_spec {

enum class Family { fat, unix_like, vms, unknown };

// FAT: any identifier beginning "FAT", and "NTFS"; UNIX: "UNIX"; VMS: "VMS"; any case,
// leading and trailing blanks ignored.
Family family_of(std::string_view file_system);

// The identifier left-justified, without trailing blanks, in upper case.
std::string normalised_identifier(std::string_view file_system);

// The text left-justified and without trailing blanks.
std::string trimmed(std::string_view text);

// "/&@" and the twelve blanks that begin a continuation line of these messages.
inline const std::string continuation = "/&@" + std::string(12, ' ');

// The text between double quotes.
inline std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text);
    result.push_back('"');
    return result;
}

// A negative status is kept once set; otherwise the larger warning wins.
inline void merge_status(int& status, int next) {
    if (status < 0) return;
    if (next < 0 || next > status) status = next;
}

// Copies `value` into the blank-padded `target`, cut to its size; false when cut.
bool store(std::string& target, std::string_view value);

// R02PFS's messages: an error line with the file specification on a continuation line, and the
// summary of a status from -1 to -5 naming the element being handled (`label`).
void report_parse_error(std::string_view text, std::string_view spec);
void report_parse_summary(int status, std::string_view label, std::string_view spec);

// R02PFS's element labels, by element code.
std::string_view parse_label(int code);

// The VMS form of R02PFS for a left-justified specification without trailing blanks.
void parse_vms(const std::string& spec, FileSpecElements& elements, int& status);

}  // namespace outplot::file_spec
