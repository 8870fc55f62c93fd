#pragma once

#include <string>
#include <string_view>

#include "util/channel_numbers.hpp"

// The engine output file: the permanent record of every job, read back by other programs of
// the suite line by line, so that every line written here keeps its exact layout. Its records
// go to output_channel: the batch form opens the file there for each call, the interactive
// engine holds a job's records there until the job ends (job_output.hpp). A write that fails
// fails the job (a JobFailure of kind output_record, job_failure.hpp).

namespace vard {

inline constexpr int output_channel = util::engine_channels::output;

// The version texts of the banner, 31 characters.
inline constexpr std::string_view interactive_version = " Version 4.6                   ";
inline constexpr std::string_view batch_version = " Version 4.5a revised 09/02/02 ";

// The batch form's calls that keep no output file drop the output file's records before they
// are formatted: nothing would keep them. Set for each batch call; the interactive engine keeps
// every record.
void discard_output_records(bool discard);
// Whether a record for the channel is to be dropped: one for the output file while its records
// are discarded. The writers still make every check that can fail the job first.
bool record_dropped(int channel);

// Block 1: the banner with the version text (31 characters) and a 24-character date-time stamp.
void write_banner(std::string_view version, std::string_view stamp);
// Block 2, per run: the run number, the run title line (" Run title:  " and the data file's
// first line, cut at 78 characters) and two empty lines.
void write_run_header(int run, std::string_view title_line);
// Blocks 3 and 4: points skipped at the start of the first run, dropped at the end of the last.
void write_points_omitted_at_beginning(int count);
void write_points_omitted_at_end(int count);
// Block 5: where the missing standard deviations come from.
void write_constant_error_source(double percent);
void write_smoothed_error_source();
// Block 6: the number of points after joining.
void write_points_joined(int count);
// Block 7: the factor that brought s to 4 pi sin(theta)/lambda in inverse angstrom.
void write_angular_factor(double factor);
// Block 8 (batch form only): the working-directory line.
void write_working_directory();
// Block 9: "   *******   " and the input-files line up to its last significant character.
void write_input_files(std::string_view input_files_line);

}  // namespace vard
