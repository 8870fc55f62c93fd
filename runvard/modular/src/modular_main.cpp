/*
 * Runs one whole search. The options are read into the search object that lives for the whole
 * process, and the data and output names are checked as a pair. Then the search runs, and either
 * its failure line or its two result lines are reported. The warning for points left out is
 * written whether or not the search succeeded, and before any error line. Failures after the
 * options are read write one line on standard error and return a status rather than ending the
 * process.
 */
#include "runvard/modular/modular_main.hpp"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "runvard/modular/autovard_data.hpp"
#include "runvard/modular/modular_options.hpp"
#include "runvard/modular/search_failure.hpp"
#include "util/channels.hpp"
#include "util/options.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "vard5/run_status.hpp"

namespace runvard::modular {

namespace {

// A refused command line, and result lines that could not be written.
constexpr int exit_refused = 1;

void report(const std::string& text) { util::write_list(util::standard_error, {std::string_view(text)}); }

std::string trimmed(std::string_view text) { return std::string(util::significant_part(text)); }

// The search object lives for the whole process.
autovard_data& the_search() {
    static autovard_data search;
    return search;
}

}  // namespace

// Any step would do here: describe_failure answers out_of_memory before it looks at the step.
int report_out_of_memory() {
    report("error: " + describe_failure(search_step::none, vard5::out_of_memory, "", ""));
    return exit_status(vard5::out_of_memory);
}

int runvard_modular_main() {
    autovard_data& search = the_search();
    get_options(search);
    // A negative rg counts as no --rg given.
    if (search.rg < 0.0) util::die("error: rg not specified");

    // The names are compared without their padding, as file_pair_refusal expects.
    const std::string data_file = trimmed(search.input_file);
    const std::string output_file = trimmed(search.output_file);
    if (const std::optional<std::string> refusal = file_pair_refusal(data_file, output_file)) {
        report(*refusal);
        return exit_refused;
    }

    const int status = search.run();
    // Reported even when the search failed, and before its error line.
    if (search.points_left_out > 0) {
        report("warning: " + std::to_string(search.points_left_out) + " points of " + data_file +
               " beyond the first " + std::to_string(vard5::vard_file::reading_limit) + " were left out");
    }
    if (status != 0) {
        report("error: " + describe_failure(search.failed_step(), status, data_file, output_file));
        return exit_status(status);
    }
    util::write_list(util::console_output, {"dmax:", search.dmax, " Total:", search.total_estimate});
    util::write_list(util::console_output, {"Guinier:", search.rg_reciprocal, " Vard:", search.rg_real});
    // The result lines are the program's answer: a write that failed on the way is an error.
    if (const int code = util::flush_channel(util::console_output); code != 0) {
        report("error: the result lines could not be written on standard output: " + std::string(std::strerror(code)));
        return exit_refused;
    }
    return 0;
}

}  // namespace runvard::modular
