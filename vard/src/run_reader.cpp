#include <array>
#include <optional>
#include <string>

#include "data_input.hpp"
#include "engine_console.hpp"
#include "job_failure.hpp"
#include "output_file.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "util/text_to_number.hpp"
#include "util/words.hpp"

// Reading one run of an engine data file: the title, the search for the data start, the start
// skip and the data lines.

namespace vard {

namespace {

// Only the first columns of a line of a data file count.
constexpr std::size_t line_columns = 80;
constexpr std::size_t title_line_columns = 78;
constexpr std::string_view separators = " ,;";
// Consecutive good lines with increasing s that make the data start.
constexpr int lines_that_start_data = 3;

// The lines of a data file after its title, read as records of line_columns characters. A
// record status is 0 for a line, negative at the end of the file, positive for a read error.
class DataLines {
public:
    explicit DataLines(int channel) : channel_(channel) {}

    int read_title(std::string& title) {
        lines_read_ = 0;
        if (util::rewind_channel(channel_) != 0) return 1;
        title.assign(line_columns, ' ');
        return util::read_record(channel_, "(A)", {&title});
    }

    int next(std::string& line) {
        line.assign(line_columns, ' ');
        const int status = util::read_record(channel_, "(A)", {&line});
        if (status == 0) ++lines_read_;
        return status;
    }

    // The next non-blank line; false at the end of the file or on a read error.
    bool next_non_blank(std::string& line) {
        while (next(line) == 0) {
            if (util::r02len(line) > 0) return true;
        }
        return false;
    }

    // Makes the next read return the line `count` lines back, by reading the file again from
    // its start up to that line.
    int move_back(int count) {
        const int target = lines_read_ - count;
        std::string line;
        int status = read_title(line);
        while (status == 0 && lines_read_ < target) status = next(line);
        return status;
    }

private:
    int channel_;
    int lines_read_ = 0;
};

struct Point {
    double s = 0.0;
    double intensity = 0.0;
    double err = 0.0;
};

// The first two numbers of a line that may start the data: s and an intensity above 0.
std::optional<Point> candidate_point(const std::string& line) {
    std::array<double, 2> values{};
    int count = 0;
    int ierr = 0;
    util::r02c2ra1(line, values, 2, count, ierr);
    if (ierr != 0 || !(values[1] > 0.0)) return std::nullopt;
    return Point{values[0], values[1], 0.0};
}

enum class DataStart { found, end_of_file, read_error };

// Finds three consecutive non-blank lines of good points with increasing s and moves back so
// that the next read returns the first of them, or a blank line read before it since the search
// last started over. The candidates are only compared here; the data lines are read again.
DataStart find_data_start(DataLines& lines) {
    int lines_since_restart = 0;
    int good_lines = 0;
    double previous_s = 0.0;
    std::string line;
    for (;;) {
        const int status = lines.next(line);
        if (status < 0) return DataStart::end_of_file;
        if (status > 0) return DataStart::read_error;
        ++lines_since_restart;
        if (util::r02len(line) == 0) continue;
        const std::optional<Point> point = candidate_point(line);
        if (!point) {
            lines_since_restart = good_lines = 0;
            continue;
        }
        if (good_lines > 0 && !(point->s > previous_s)) {
            // This line may still begin the data.
            lines_since_restart = good_lines = 1;
        } else {
            ++good_lines;
        }
        previous_s = point->s;
        if (good_lines == lines_that_start_data) {
            return lines.move_back(lines_since_restart) == 0 ? DataStart::found : DataStart::read_error;
        }
    }
}

// A data line: s and I, and err when it has three words or more; nullopt for a line that ends
// the data (fewer than two words, words that are not numbers, or I exactly 0).
std::optional<Point> data_point(const std::string& line) {
    const int words = util::r02numw1(line, separators);
    if (words < 2) return std::nullopt;
    const int wanted = words == 2 ? 2 : 3;
    std::array<double, 3> values{};
    int count = 0;
    int ierr = 0;
    util::r02c2ra1(line, values, wanted, count, ierr);
    if (ierr != 0 || values[1] == 0.0) return std::nullopt;
    return Point{values[0], values[1], wanted == 3 ? values[2] : 0.0};
}

void append(Curve& curve, const Point& point) {
    curve.s.push_back(point.s);
    curve.intensity.push_back(point.intensity);
    curve.err.push_back(point.err);
}

void show_title(int run, const std::string& title) {
    const std::string title_line = util::fixed_text(" Run title:  " + title, title_line_columns);
    detail::console_record("(A)", {util::significant_part(title_line)});
    write_run_header(run, title_line);
}

// Reads data lines into the curve until the data end or the curve is full. A full curve whose
// file goes on with data is reported on the console: those points are lost.
void read_data_lines(DataLines& lines, Curve& curve) {
    std::string line;
    while (curve.size() < curve_capacity) {
        if (!lines.next_non_blank(line)) return;
        const std::optional<Point> point = data_point(line);
        if (!point) return;
        append(curve, *point);
    }
    if (lines.next_non_blank(line) && data_point(line)) {
        const std::string message = " Only the first " + std::to_string(curve_capacity) +
                                    " data points of both runs are read; the rest is ignored.";
        detail::console_list({message});
    }
}

}  // namespace

RunReading read_run(int channel, int run, int start_skip, Curve& curve, std::string& title) {
    DataLines lines(channel);
    const int title_status = lines.read_title(title);
    // A file without even a title line is not a data file: nothing to ask again about.
    if (title_status < 0) detail::require_record(title_status);
    if (title_status > 0) return RunReading::read_error;
    show_title(run, title);

    switch (find_data_start(lines)) {
        case DataStart::end_of_file: return RunReading::read;
        case DataStart::read_error: return RunReading::read_error;
        case DataStart::found: break;
    }

    if (start_skip > 0) {
        std::string line;
        for (int skipped = 0; skipped < start_skip; ++skipped) {
            const int status = lines.next(line);
            if (status < 0) return RunReading::read;
            if (status > 0) return RunReading::read_error;
        }
        write_points_omitted_at_beginning(start_skip);
    }
    read_data_lines(lines, curve);
    return RunReading::read;
}

}  // namespace vard
