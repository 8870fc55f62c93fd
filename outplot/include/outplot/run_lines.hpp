#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of an engine output file, and the form in which they are compared.

namespace outplot {

// Longest line kept; the rest of a longer line is dropped.
inline constexpr std::size_t line_buffer_length = 512;

// The lines of the file, each cut to line_buffer_length characters, read through `channel`
// (closed again at the end). nullopt when the file cannot be opened or is a directory;
// `open_error` then holds the system's error number. A read error ends the lines like the
// end of the file.
std::optional<std::vector<std::string>> read_output_file(const std::string& path, int channel,
                                                         int& open_error);

// The line trimmed, every inner run of blanks squeezed to one blank and turned to upper
// case, as the column headers are recognised.
std::string normalised_line(std::string_view line);

// Number of words of a line, separated by blanks and commas.
int count_words(std::string_view line);

// The words of a line, separated by blanks and commas, each its significant part.
std::vector<std::string> line_words(std::string_view line);

// Word 5 of a line split at blanks only, converted to a number; 0 when the line has no fifth
// word or it is not a number. This is where the two radii of gyration stand in the lines
// after the distribution table.
double fifth_word_value(std::string_view line);

}  // namespace outplot
