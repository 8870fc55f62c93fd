#pragma once

#include <span>
#include <string>
#include <string_view>

// The classic front end's own reader of SAS data files. It finds where the numbers begin in a
// free-format text file (the first run of three numeric lines with the same number of words;
// the first line is a header line whatever it holds, as the engine's reader takes it for the
// title),
// takes the title from the lines above, reads the rows (s, intensity and, with three or more
// columns, the error) and sorts and merges the points by s. It only reads: the front end never
// writes or rewrites a data file.

namespace runvard {

enum class LoadMode {
    read,      // every row is kept
    read_sas,  // rows with s < 0, intensity 0 or (three or more columns) error 0 are skipped
};

// Statuses of loadatfmy (0 success).
inline constexpr int load_no_data_start = -1;  // no run of three numeric lines found
inline constexpr int load_array_full = -2;     // a row arrived with the arrays already full
inline constexpr int load_cannot_open = -5;    // the file cannot be opened
inline constexpr int load_read_error = -6;     // a read error, or no point after the data start

// Reads the data file `file` on `channel`. s, intensity and error are the caller's arrays, all
// of one size (the capacity). n on entry: 0 to read as many rows as fit, or a positive row
// limit; on return the number of points. columns: the numbers per data row; header_lines: the
// lines above the first data row. sort_mode: below 1 none, 1 sort by s, 2 sort and merge
// points of equal s, other values neither. The error array is written only with three or more
// columns. Failures write their message on standard error. A file that the system could not
// open for a cause of its own (EMFILE, ENFILE, EIO) throws std::system_error with that cause
// after the message, one it had no memory for std::bad_alloc: neither is the file's fault.
void loadatfmy(LoadMode mode, int channel, std::string_view file, std::string& title, std::span<double> s,
               std::span<double> intensity, std::span<double> error, int& n, int& columns, int& header_lines,
               int sort_mode, int& status);

// Sorts the first n points by ascending s and, with sort_mode 2, merges each group of points
// whose s lie closer than eps * max(|s_1|, |s_n|) to the group's first one into one point (mean
// s, mean intensity, error sqrt(sum error^2)/m); n is updated. Other modes than 1 and 2 do
// nothing. status: 0, -3 for n = 0, -4 for columns = 0 (with a message on standard output).
void sortmer(std::span<double> s, std::span<double> intensity, std::span<double> error, int& n, int columns,
             int sort_mode, int& status);

}  // namespace runvard
