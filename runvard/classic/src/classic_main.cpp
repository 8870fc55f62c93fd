#include "runvard/classic_main.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "runvard/classic_options.hpp"
#include "runvard/curve_analysis.hpp"
#include "runvard/dmax_scan.hpp"
#include "runvard/loader.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/system_information.hpp"
#include "util/text.hpp"
#include "vard/batch.hpp"
#include "vard/platform/file_identity.hpp"

namespace runvard {

namespace {

constexpr int data_channel = util::runvard_channels::data;
constexpr int max_points = 5000;
// Sort the points by s and merge points of equal s.
constexpr int sort_and_merge = 2;
// The fewest points the engine is given.
constexpr int min_used_points = 2;

struct Curve {
    std::vector<double> s = std::vector<double>(max_points, 0.0);
    std::vector<double> intensity = std::vector<double>(max_points, 0.0);
    std::vector<double> error = std::vector<double>(max_points, 0.0);
    int n = 0;
};

void report(std::string_view text) { util::write_list(util::standard_error, {text}); }

std::string trimmed(std::string_view text) { return std::string(util::significant_part(text)); }

// The engine reads the data file itself; skip and nskip2 select the same points there.
struct EngineCall {
    const std::string& file;
    int skip;
    int nskip2;

    vard::BatchStatus run(std::string_view output, double dmax, TrialResult& result) const {
        double constant = 0.0;
        double i0 = 0.0;
        return vard::vard_(file, output, dmax, skip, nskip2, constant, result.real_rg, i0, result.total);
    }
};

// Statuses that every later trial would give again: the data file, the skips and the engine's
// reading of the data are the same for every Dmax.
bool ends_every_run(vard::BatchStatus status) {
    return status == vard::BatchStatus::input_unreadable || status == vard::BatchStatus::no_data ||
           status == vard::BatchStatus::too_few_points || status == vard::BatchStatus::data_out_of_range;
}

// Statuses that end the scan at once: besides those above, memory that a trial could not have
// and files that the system could not open for it, which must end the run rather than score the
// trial 0 and steer the scan to another Dmax.
bool stops_the_scan(vard::BatchStatus status) {
    return ends_every_run(status) || status == vard::BatchStatus::out_of_memory ||
           status == vard::BatchStatus::system_failure;
}

// Whether the rows of the data file come in strictly increasing s, as the engine's reader
// needs them to find its data; the front end's loader sorts them, the engine does not.
bool rows_increase(const std::string& file) {
    Curve rows;
    std::string title(256, ' ');
    int columns = 0;
    int header_lines = 0;
    int status = 0;
    loadatfmy(LoadMode::read_sas, data_channel, file, title, rows.s, rows.intensity, rows.error, rows.n, columns,
              header_lines, 0, status);
    if (status < 0) return true;
    const auto s = std::span<const double>(rows.s).first(static_cast<std::size_t>(rows.n));
    return std::adjacent_find(s.begin(), s.end(), [](double a, double b) { return !(b > a); }) == s.end();
}

// The points the engine leaves out at the end of the data, and why: those beyond the range it
// is given (s*Rg above the limit), and those of a tail whose intensities add up to less than 0.
struct EndCut {
    int beyond_range = 0;
    int negative_tail = 0;
    double limit = 0.0;
};

std::string end_cut_text(const EndCut& cut) {
    std::ostringstream limit;
    limit << cut.limit;
    const std::string beyond = "with s*Rg above " + limit.str();
    const std::string tail = "in a tail of intensities that add up to less than 0";
    std::string text = std::to_string(cut.beyond_range + cut.negative_tail) + " at the end";
    if (cut.beyond_range > 0 && cut.negative_tail > 0) {
        return text + ": " + std::to_string(cut.beyond_range) + " " + beyond + ", " +
               std::to_string(cut.negative_tail) + " " + tail;
    }
    if (cut.beyond_range > 0) return text + ", those " + beyond;
    if (cut.negative_tail > 0) return text + ", " + tail;
    return text;
}

// Why the engine can make no job of the data, whatever the Dmax.
std::string stop_message(vard::BatchStatus status, const std::string& file, int skip, const EndCut& end_cut) {
    const std::string name = trimmed(file);
    switch (status) {
        case vard::BatchStatus::too_few_points:
            return "error: the engine keeps fewer than 5 of the points it reads from " + name + " after leaving out " +
                   std::to_string(skip) + " at the start and " + end_cut_text(end_cut);
        case vard::BatchStatus::no_data:
            if (!rows_increase(file)) {
                return "error: the engine found no data in " + name +
                       ": it reads the rows in the order of the file and its data begin at three rows with "
                       "increasing s, but the s values of this file do not increase from row to row (sort the rows "
                       "by s, one row for each s)";
            }
            return "error: the engine found no data in " + name +
                   ": its data begin at three consecutive rows with increasing s and positive intensities";
        case vard::BatchStatus::data_out_of_range:
            return "error: the engine cannot compute with the data of " + name +
                   ": their intensities or errors lie beyond the range of the computation";
        default:
            return "error: the engine cannot use the data of " + name + ": " +
                   std::string(vard::batch_status_text(status));
    }
}

// Why the data file cannot serve a scan that reads it once for every trial: none when it can.
std::optional<std::string> unusable_data_file(const std::string& name) {
    if (name == "-") return "error: unable to read input file: -: standard input cannot be read again for every trial";
    std::error_code unknown;
    if (std::filesystem::is_directory(name, unknown)) {
        return "error: unable to read input file: " + name + " is a folder";
    }
    return std::nullopt;
}

}  // namespace

int report_out_of_memory() {
    report("error: the memory that the run needs could not be had");
    return exit_error;
}

int report_system_failure(const std::system_error& failure) {
    report("error: " + std::string(failure.what()));
    return exit_error;
}

int runvard_classic_main() {
    util::fill_system_information();
    ClassicOptions options = get_options();
    if (trimmed(options.output) == "NUL") {
        options.output = default_output_name(options.file);
        // A name given with -o was checked with the options; the derived one is checked here,
        // before the data are read and searched.
        if (const std::optional<std::string> refusal = output_refusal(trimmed(options.output))) {
            report(*refusal);
            return exit_error;
        }
    }
    if (!vard::names_no_output(options.output) && vard::same_file(trimmed(options.output), trimmed(options.file))) {
        report("error: output file would overwrite the input data file: " + trimmed(options.output));
        return exit_error;
    }

    if (const std::optional<std::string> problem = unusable_data_file(trimmed(options.file))) {
        report(*problem);
        return exit_data_file;
    }

    Curve curve;
    std::string title(256, ' ');
    int columns = 0;
    int header_lines = 0;
    int status = 0;
    loadatfmy(LoadMode::read_sas, data_channel, options.file, title, curve.s, curve.intensity, curve.error,
              curve.n, columns, header_lines, sort_and_merge, status);
    if (status < 0) return exit_data_file;

    const int n = trimmed_count(std::span<const double>(curve.intensity).first(static_cast<std::size_t>(curve.n)));
    const int skip = options.skip;
    if (n < min_used_points) {
        report("No intensity values (positive) found");
        return exit_error;
    }
    // skip comes from the command line: compared without adding to it, it cannot overflow.
    if (skip >= n - 1) {
        report("error: skipping " + std::to_string(skip) + " points leaves fewer than 2 of the " +
               std::to_string(n) + " usable data points");
        return exit_error;
    }
    const double s1 = curve.s[static_cast<std::size_t>(skip)];
    if (!(s1 > 0.0)) {
        report("error: the first data point used has s <= 0; leave it out with --skip");
        return exit_error;
    }

    const RgEstimate estimate = radius_of_gyration(curve.s, curve.intensity, curve.error, n, skip, options.rg);
    if (!(estimate.rg > 0.0)) {
        report("Could not find Rg");
        return exit_no_rg;
    }
    const int m = points_within(curve.s, n, estimate.rg, estimate.limit);
    if (m - skip < min_used_points) {
        report("error: fewer than 2 data points after the skipped ones lie within the Guinier-scaled range");
        return exit_error;
    }
    const EngineCall engine{options.file, skip, std::max(0, curve.n - m)};
    const int beyond_range = curve.n - points_within(curve.s, curve.n, estimate.rg, estimate.limit);
    const EndCut end_cut{beyond_range, engine.nskip2 - beyond_range, estimate.limit};

    const std::string no_output = util::fixed_text("NUL", output_name_length);
    vard::BatchStatus stop_status = vard::BatchStatus::ok;
    int stop_cause = 0;
    int runs_not_finite = 0;
    const ScanResult scan = scan_dmax(estimate.rg, s1, [&](double dmax) -> std::optional<TrialResult> {
        TrialResult trial;
        const vard::BatchStatus status = engine.run(no_output, dmax, trial);
        if (stops_the_scan(status)) {
            stop_status = status;
            stop_cause = vard::batch_system_error();
            return std::nullopt;
        }
        if (status == vard::BatchStatus::results_not_finite) ++runs_not_finite;
        return trial;
    });
    if (scan.stopped && stop_status == vard::BatchStatus::out_of_memory) return report_out_of_memory();
    if (scan.stopped && stop_status == vard::BatchStatus::system_failure) {
        const std::string failure = "a trial run failed: " + std::string(vard::batch_status_text(stop_status));
        return report_system_failure(std::system_error(stop_cause, std::generic_category(), failure));
    }
    if (scan.stopped && stop_status == vard::BatchStatus::input_unreadable) {
        report("error: unable to read input file: " + trimmed(options.file));
        return exit_data_file;
    }
    if (scan.stopped) {
        // No Dmax can succeed: the scan ends at once, with the reason.
        report(stop_message(stop_status, options.file, engine.skip, end_cut));
        report("Cannot define Dmax");
        return exit_no_dmax;
    }
    if (!scan.accepted) {
        if (runs_not_finite > 0) {
            report("error: the engine's results were not finite numbers in " + std::to_string(runs_not_finite) +
                   " of the " + std::to_string(scan.runs) +
                   " trial runs: the data or Rg lie beyond the range of the computation");
        }
        report("Cannot define Dmax");
        return exit_no_dmax;
    }

    util::write_list(util::console_output, {"Dmax = ", scan.dmax, " Total = ", scan.total});
    TrialResult final_run;
    const vard::BatchStatus final_status = engine.run(options.output, scan.dmax, final_run);
    if (final_status != vard::BatchStatus::ok) {
        const int cause = vard::batch_system_error();
        report("error: the final run at Dmax failed (" + std::string(vard::batch_status_text(final_status)) +
               (cause != 0 ? ": " + std::string(std::strerror(cause)) : "") + "); no output file " +
               trimmed(options.output));
        return final_status == vard::BatchStatus::input_unreadable ? exit_data_file : exit_error;
    }
    util::write_list(util::console_output, {"Guinier = ", estimate.rg, " Vard = ", final_run.real_rg});
    // The result lines are the program's answer: a write that failed on the way is an error.
    if (const int code = util::flush_channel(util::console_output); code != 0) {
        report("error: the result lines could not be written on standard output: " + std::string(std::strerror(code)));
        return exit_error;
    }
    return exit_success;
}

}  // namespace runvard
