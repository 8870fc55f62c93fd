/*
 * Writes the fixed-layout blocks of the output file to output_channel through two local writers.
 * Both writers return early when record_dropped() says so; otherwise they hand the write status to
 * detail::require_written. A file-level flag set by discard_output_records() decides the dropping
 * and holds until it is set again. Each public writer formats one block, either with a
 * Fortran-style format or as a list write, and passes integer counts as 32-bit values.
 */
#include "output_file.hpp"

#include <cstdint>

#include "job_failure.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace vard {

namespace {

// Starts false, so records are kept until discard_output_records(true) is called.
bool output_records_discarded = false;

void write(std::string_view format, std::initializer_list<util::OutValue> values = {}) {
    // A dropped record returns before it is formatted or its status checked.
    if (record_dropped(output_channel)) return;
    detail::require_written(util::write_record(output_channel, format, values));
}

void write_list(std::initializer_list<util::OutValue> values) {
    if (record_dropped(output_channel)) return;
    detail::require_written(util::write_list(output_channel, values));
}

}  // namespace

void discard_output_records(bool discard) { output_records_discarded = discard; }

// Only output_channel is affected; records for any other channel are never dropped.
bool record_dropped(int channel) { return channel == output_channel && output_records_discarded; }

void write_banner(std::string_view version, std::string_view stamp) {
    write("(/10X, ' ####    V A R D   ---  ' , A31, '    ####'/,              /50X, A24)",
          {util::fixed_text(version, 31), util::fixed_text(stamp, 24)});
}

void write_run_header(int run, std::string_view title_line) {
    write("(10X,' ===    Run No  ',I2 , '   ===')", {static_cast<std::int32_t>(run)});
    // significant_part drops the title line's trailing blanks before it is written as one A
    // record.
    write("(A)", {util::significant_part(title_line)});
    write("(/)");
}

void write_points_omitted_at_beginning(int count) {
    write_list({" Number of points omitted at the beginning:", static_cast<std::int32_t>(count)});
}

void write_points_omitted_at_end(int count) {
    write_list({" Number of points omitted at the end:", static_cast<std::int32_t>(count)});
}

void write_constant_error_source(double percent) {
    write("(/' Constant relative error ', F5.2, ' percent is taken'/)", {percent});
}

void write_smoothed_error_source() {
    write("(                                                            "
          "' Standard deviations are estimated by polynomial smoothing'/)");
}

void write_points_joined(int count) {
    write("(/10X,'To optimize the performance, some input data points '       "
          "/10X,' have been joined. New number of points equals to '                                 "
          "                        ,I3 /)",
          {static_cast<std::int32_t>(count)});
}

void write_angular_factor(double factor) {
    write("(' Angular units have been multiplied by', F10.3)", {factor});
}

void write_working_directory() { write("(A)", {"   *******   Working Directory :"}); }

void write_input_files(std::string_view input_files_line) {
    // The prefix and the line's significant part are joined into one string, so they form a single
    // record.
    write("(A)", {"   *******   " + std::string(util::significant_part(input_files_line))});
}

}  // namespace vard
