#pragma once

#include <cstddef>
#include <string>

#include "job_failure.hpp"
#include "job_state.hpp"

// The engine output file as the interactive engine writes it. A job's records are held in
// memory from its start to its end: the records of an attempt that was refused are dropped, and
// the output file takes the job's records only when the job has ended. Then it is written whole,
// as a new file moved over the old one: from its start when the job names another file than the
// earlier jobs wrote, with their records first when it names the same one. A file that another
// run writes at the same time, or a job that fails on the way, never leaves a mixed or cut file:
// the output file holds every job that ended, as it did before the failed job. A failure on the
// way fails the job (a JobFailure of kind output_record, job_failure.hpp).

namespace vard {

// Starts holding a job's records.
void hold_job_records(EngineSession& session);

// The size of the records held so far: a mark for drop_held_records().
std::size_t held_records_mark(EngineSession& session);
// Drops the records held after the mark.
void drop_held_records(EngineSession& session, std::size_t mark);

// Ends the hold and writes the output file `name` whole: the records of the earlier jobs that
// wrote `name`, then the job's. Written through one of the process's descriptors or to a device
// (/dev/stdout, a pipe), the file keeps what the earlier jobs wrote there, and only the job's own
// records go.
void commit_job_records(EngineSession& session, const std::string& name);

// Whether a failure that ends a job is the system's refusal of the records held for the output
// file (beyond a file-size limit, say): the records are the file's contents, so that it is a
// failure to write the output file, to be told as fail_output_file() tells it.
bool held_records_refused(const detail::JobFailure& failure);
// Fails the job (kind output_record) with "Cannot write to the output file " `name` ": " and the
// text of the system's error number `code`.
[[noreturn]] void fail_output_file(const std::string& name, int code);

}  // namespace vard
