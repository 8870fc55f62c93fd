#pragma once

#include <cstddef>
#include <string>

#include "job_state.hpp"

// The engine output file as the interactive engine writes it. A job's records are held back
// while the job may still refuse an answer and ask again: the output file is not written before
// every file the job reads has been named and compared with it, and the records of an attempt
// that was refused never reach it. Released, the records go to the output file, from its start
// when the job names another file than the earlier jobs wrote, after their records when it
// names the same one; the rest of the job writes there directly. A failure on the way fails the
// job (a JobFailure of kind output_record, job_failure.hpp).

namespace vard {

// Starts holding a job's records: the output file of the earlier jobs is flushed and closed.
void hold_job_records(EngineSession& session);

// The size of the records held so far: a mark for drop_held_records().
std::size_t held_records_mark(EngineSession& session);
// Drops the records held after the mark.
void drop_held_records(EngineSession& session, std::size_t mark);

// Writes the held records to the output file `name`, which stays open on the output channel.
void release_job_records(EngineSession& session, const std::string& name);

}  // namespace vard
