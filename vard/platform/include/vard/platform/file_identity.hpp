#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Which file a name leads to, for programs that must not write their output over an input.

namespace vard {

// True when both names exist and lead to the same file (same device and inode), whatever the
// names look like: "x.out", "./x.out", a hard link and a symbolic link to it are all the same
// file. The names are taken as they are, trailing blanks included.
bool same_file(const std::string& first, const std::string& second);
// True when both names lead to the same file, as same_file() tells, or, while neither leads to
// a file yet, when writing both would make the same one: the same name in the same folder. For
// files that a run is still to write.
bool same_file_or_place(const std::string& first, const std::string& second);
// True when the name leads to the same file as one of the others.
bool same_file_as_any(const std::string& name, std::span<const std::string> others);
// True when same_file_or_place() holds for the name and one of the others.
bool same_file_or_place_as_any(const std::string& name, std::span<const std::string> others);

// What tells one state of a file from another without reading it: its device and inode, its
// size and the time of its last modification (to the nanosecond).
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;

    bool operator==(const FileVersion&) const = default;
};

// The version of the file a name leads to; none when the name leads to no file.
std::optional<FileVersion> file_version(const std::string& name);

// True for an output name that asks for no file at all: its first three characters are "NUL",
// the null device's name on the systems the suite was first written for.
bool names_no_output(std::string_view name);

}  // namespace vard
