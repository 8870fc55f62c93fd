#pragma once

#include <string>

#include "job_state.hpp"
#include "util/channel_numbers.hpp"

// Data input and preparation, the first phase of every job: the data files and the output file
// are asked for, one or two measured curves ("runs") are read, points are skipped at the ends,
// missing standard deviations completed, long curves thinned out and s brought to the engine's
// unit; the first blocks of the output file are written and the input data plotted on request.
//
// The engine data file: its first line is the run's title; any lines may follow before the
// data. Lines count up to column 80. A data line holds s, I and optionally err, separated by
// blanks, commas or semicolons; blank lines are skipped. The data begin at the first of three
// non-blank lines that each give two numbers with I > 0 and strictly increasing s; they end at
// the end of the file, at a line with fewer than two words or words that are not numbers, at a
// line whose I is exactly 0 (not taken), or when the curve is full (curve_capacity points for
// both runs together).

namespace vard {

// The channel the data file being read is open on.
inline constexpr int data_channel = util::engine_channels::data;

// The whole phase, for the interactive engine: asks INPUT1, OUTPUT, NSKIP1, INPUT2, NSKIP2,
// DEVIAT, ISCALE and PLOINP and asks again until every answer is usable. Leaves the prepared
// curve, the runs, titles, file names and input-files line in the job.
void read_and_prepare_data(EngineSession& session, JobState& job);

enum class RunReading {
    read,        // the run was read; it may hold no point
    read_error,  // the title or a line before the data could not be read
};

// Reads run `run` (1 or 2) of the data file open on `channel` from its start and appends its
// points to the curve while there is room. The title goes to `title` (80 characters), to the
// console and, with the run header, to the output file. `start_skip` lines after the data start
// are passed over, blank lines included (none for a value of 0 or less), and the output file
// says so. A data file that ends before its title line fails the job (a JobFailure of kind
// record, job_failure.hpp). In the interactive engine a data file with points beyond
// the capacity says so on the console.
RunReading read_run(int channel, int run, int start_skip, Curve& curve, std::string& title);

// The preparation after the runs have been read (needs the keyword table): drops the job's
// nskip2 points at the end, reports the curve on the console, completes missing standard
// deviations (DEVIAT), joins long curves and applies the angular scale (ISCALE). The curve must
// hold at least one point in its first run. An nskip2 that would leave the first run without a
// point, or reach into it from a second run, is asked for again.
void prepare_curve(JobState& job);

// " Input file(s) : " and the first data file's name, and with two runs " + " and the second's,
// cut at 78 characters.
std::string input_files_line(const std::string& input1, const std::string& input2, int runs);

// Plots lg I with error bars against s for each run, titled by the input-files line.
void plot_input_data(const EngineSession& session, const JobState& job);

}  // namespace vard
