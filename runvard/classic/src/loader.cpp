#include "runvard/loader.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "util/channels.hpp"
#include "util/line_input.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "util/text_to_number.hpp"
#include "util/words.hpp"

namespace runvard {

namespace {

constexpr std::size_t line_length = 1024;
constexpr std::size_t word_length = 256;
constexpr std::string_view separ = " ,;";
constexpr std::string_view termch = "!";
// Numbers of a row beyond this many are not read.
constexpr int row_buffer_size = 128;

// One message line on standard error, list-directed.
void report(std::string_view text) { util::write_list(util::standard_error, {text}); }

std::string quoted_name(std::string_view file) {
    std::string quoted(1, '"');
    quoted.append(util::significant_part(file));
    quoted.append("\".");
    return quoted;
}

// The system may fail to open a good file for a cause of its own (no descriptor left to the
// process or to the system, a failing disk, no memory): that is no fault of the file, and the
// run ends with the cause rather than as for a file that cannot be read.
void end_on_system_cause(int code, const std::string& name) {
    if (code == ENOMEM) throw std::bad_alloc();
    if (code == EMFILE || code == ENFILE || code == EIO) {
        throw std::system_error(code, std::generic_category(), "unable to read input file: " + name);
    }
}

// True when every word of the line converts to a number.
bool all_words_numeric(const std::string& line) {
    util::SaveTTW state{};
    state[0] = 1;
    std::string word(word_length, ' ');
    int word_len = 0;
    int status = 0;
    while (util::r02tnw1(line, separ, word, word_len, state, status)) {
        int ierr = 0;
        util::r02c2r1(word, ierr);
        if (ierr != 0) return false;
        if (status == 1) break;
    }
    return true;
}

// Where the data start: the first line of the first run of three numeric lines with the same
// number (at least 2) of words after the first line; blank and comment lines inside the run do
// not break it.
struct DataStart {
    int status = 0;  // 0 found, load_no_data_start, load_read_error
    int header_lines = 0;
    int columns = 0;
};

DataStart find_data_start(int channel) {
    std::string line(line_length, ' ');
    int previous_words = 0;
    bool run_started = false;
    int numeric_lines = 0;
    int run_lines = 0;
    for (int line_number = 1;; ++line_number) {
        int length = 0;
        int status = 0;
        util::i05rsl(channel, line, length, termch, status);
        if (status < 0) return {load_read_error, 0, 0};
        if (status == 1 && length == 0) return {load_no_data_start, 0, 0};
        const bool at_end = status == 1;
        // The engine's reader takes the first line for the title whatever it holds: the data
        // never begin there, or the two readers would count the points differently.
        const bool title_line = line_number == 1;
        if (length == 0) {
            if (numeric_lines > 0) ++run_lines;
        } else if (title_line || util::r02numw1(line, separ) < 2 || !all_words_numeric(line)) {
            previous_words = 0;
            run_started = false;
            numeric_lines = 0;
            run_lines = 0;
        } else {
            ++numeric_lines;
            const int words = util::r02numw1(line, separ);
            if (words != previous_words) {
                previous_words = words;
                run_lines = 0;
                run_started = false;
            } else {
                ++run_lines;
                if (run_started) return {0, line_number - (run_lines + 1), words};
                run_started = true;
            }
        }
        if (at_end) return {load_no_data_start, 0, 0};
    }
}

// The first non-blank header line, or "? Data from " and the file name.
std::string read_title(int channel, int header_lines, std::string_view file, std::size_t title_length) {
    std::string line(line_length, ' ');
    std::string title;
    for (int i = 0; i < header_lines; ++i) {
        int length = 0;
        int status = 0;
        util::i05rsl(channel, line, length, "", status);
        if (title.empty() && length > 0) title = line.substr(0, length);
    }
    if (title.empty()) title = "? Data from " + std::string(util::significant_part(file));
    return util::fixed_text(title, title_length);
}

// The values a row gives to a point: s, the intensity and (three columns or more) the error.
bool values_are_finite(const std::vector<double>& row, int columns) {
    const auto kept = static_cast<std::size_t>(std::min(columns, 3));
    return std::all_of(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(kept),
                       [](double value) { return std::isfinite(value); });
}

bool row_is_unusable(const std::vector<double>& row, int columns) {
    return row[0] < 0.0 || row[1] == 0.0 || (columns >= 3 && row[2] == 0.0);
}

}  // namespace

void loadatfmy(LoadMode mode, int channel, std::string_view file, std::string& title, std::span<double> s,
               std::span<double> intensity, std::span<double> error, int& n, int& columns, int& header_lines,
               int sort_mode, int& status) {
    status = 0;
    const int nmax = static_cast<int>(s.size());
    const int row_limit = n == 0 ? nmax : std::min(n, nmax);
    const std::string name(util::significant_part(file));

    if (const int code = util::open_channel(channel, name, util::OpenMode::read); code != 0) {
        report("LOADATF --E- Cannot open data file " + quoted_name(file));
        n = 0;
        columns = 0;
        status = load_cannot_open;
        end_on_system_cause(code, name);
        return;
    }
    const DataStart start = find_data_start(channel);
    if (start.status != 0) {
        if (start.status == load_no_data_start) {
            report(" LOADATF --E- No data lines recognized.");
            n = 0;
            columns = 0;
        } else {
            report("LOADATF --E- Error I/O with " + quoted_name(file));
        }
        util::close_channel(channel);
        status = start.status;
        return;
    }
    columns = start.columns;
    header_lines = start.header_lines;
    util::rewind_channel(channel);
    title = read_title(channel, header_lines, file, title.size());

    // Only the first three numbers of a row are kept; the rest are read and dropped.
    const int numbers_read = std::min(columns, row_buffer_size);
    std::vector<double> row(static_cast<std::size_t>(row_buffer_size), 0.0);
    std::vector<util::InRef> targets;
    for (int k = 0; k < numbers_read; ++k) targets.emplace_back(&row[static_cast<std::size_t>(k)]);

    int stored = 0;
    while (util::read_list(channel, targets) == 0) {
        // A value that is not a finite number ("nan", "inf", one beyond the arithmetic's range)
        // ends the data, as it ends the engine's reading of the same file.
        if (!values_are_finite(row, columns)) break;
        if (mode == LoadMode::read_sas && row_is_unusable(row, columns)) continue;
        if (stored >= nmax) {
            status = load_array_full;
            break;
        }
        const auto at = static_cast<std::size_t>(stored);
        s[at] = row[0];
        intensity[at] = row[1];
        if (columns >= 3) error[at] = row[2];
        ++stored;
        if (stored >= row_limit) break;
    }
    util::close_channel(channel);
    if (stored == 0) {
        report("LOADATF --E- Error I/O with " + quoted_name(file));
        status = load_read_error;
        return;
    }
    n = stored;
    if (sort_mode >= 1 && n > 1) {
        int sort_status = 0;
        sortmer(s, intensity, error, n, columns, sort_mode, sort_status);
    }
}

}  // namespace runvard
