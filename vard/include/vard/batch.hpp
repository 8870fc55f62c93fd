#pragma once

#include <string_view>

// The batch form of the engine: one complete job without any dialogue, for front ends that
// call it once per trial maximum size. Every keyword takes the batch build's built-in value,
// overridden by the call's arguments; nothing is written on the console, nothing is plotted
// and no kernel-storage file is read or written. Link variant_batch.

namespace vard {

// How a batch call ended. Only `ok` sets the out-parameters; any other status leaves them as
// they were before the call.
enum class BatchStatus {
    ok,
    // The data file does not exist or cannot be read (it is never created).
    input_unreadable,
    // The output file cannot be created in its folder or opened for writing, or it is the data
    // file itself (which is then left as it is).
    output_unwritable,
    // The job could not run to its end: Dmax not positive or a skip outside 0..9999, or a
    // problem the engine cannot set up or solve.
    job_failed,
    // The job ran but the output file could not be completely written.
    output_write_failed,
    // The engine's reader found no data point in the data file: its data start at three
    // consecutive lines of two numbers or more with positive intensities and increasing s.
    no_data,
    // The points the engine reads, less the skipped ones, are fewer than a job needs (5).
    too_few_points,
    // The data give weights that are not finite numbers (intensities or errors beyond the range
    // of the computation): no Dmax can make a job of them.
    data_out_of_range,
    // The job's results at this Dmax, or the numbers on the way to them, are not finite numbers.
    results_not_finite,
    // The memory that the job needs could not be had: the process is short of memory, not the
    // data or the Dmax at fault.
    out_of_memory,
    // The system could not open the data file or the output file for a cause of its own (no
    // descriptor left to the process or to the system, an input/output error): not the files,
    // the data or the Dmax at fault. batch_system_error() gives the cause.
    system_failure,
};

// Runs one job on the data file `data_file` with RMAX = dmax and p(r) = 0 at both ends,
// skipping nskip1 points at the start and nskip2 at the end of the data. The engine output file
// is written under a new name in the folder of `output_file` and moved over any earlier file of
// that name once the job is complete, so that a reader sees the earlier file or the whole new
// one (a device or a pipe of that name takes the records as they come); a name beginning
// with "NUL" asks for no output file. Each name is the significant part of its argument
// (trailing blanks, TAB to CR and NUL do not count), as the classic runvard takes its file
// names, and holds at most 256 characters: a longer data or output name is refused
// (input_unreadable, output_unwritable) rather than cut to another file's name. On success: constant = 1e-4, rg and i0
// the real-space Rg and I(0) (in the units of the input intensities), total the total estimate
// of the accepted solution (0 to 1). Never ends the process, never reads the console, and
// never creates the data file. A job that fails leaves no output file of its own: an earlier
// file of that name stays as it was.
BatchStatus vard_(std::string_view data_file, std::string_view output_file, double dmax, int nskip1, int nskip2,
                  double& constant, double& rg, double& i0, double& total);

// The system's error number that kept the last call from opening its data file or opening or
// writing its output file (ENOENT, EMFILE, ENOSPC, EFBIG...): 0 when the call did not end for
// that, or the system gave no cause.
int batch_system_error();

// A short English description of a status, for the front end's error messages.
std::string_view batch_status_text(BatchStatus status);

}  // namespace vard
