#pragma once

#include <string>
#include <vector>

#include "numerics/criteria.hpp"
#include "util/channel_numbers.hpp"

// The criteria parameters of the engine (`vardexp`) with their names, and the expert-parameter
// file that replaces them. They last for the whole program: an expert file read in one job, or a
// weight or sigma changed in the results menu, stays in force for every later job.
//
// The expert-parameter file is text of four records, one column of ten characters per
// criterion after a ten-character label:
//     " Parameter" and the six names, right-justified    "(A10, 6A10)"
//     " Weight   " and the six weights                  "(A10, 6F10.3)"
//     " Sigma    " and the six sigmas                   "(A10, 6F10.3)"
//     " Ideal    " and the six ideal values             "(A10, 6F10.3)"
// On reading, the labels are ignored and a name is the rightmost six characters of its field.

namespace vard {

// The channel of the engine's side files: the expert-parameter, form-factor and beam-profile
// files, one at a time.
inline constexpr int side_file_channel = util::engine_channels::side_file;

struct ExpertParameters {
    numerics::CriteriaParameters vardexp = numerics::initial_criteria_parameters();
    numerics::CriterionNames names = numerics::initial_criterion_names();
    // Set by the results menu when the user changes a weight or a sigma: only then does the end
    // of the program offer to save the parameters.
    bool changed = false;
};

// Reads the expert-parameter file open on `channel` from its start. Each record that is read
// whole replaces its row at once, so a file that fails in its third record has replaced the
// names and the weights. A value that is not a finite number fails its record. Returns 0, or the
// nonzero status of the record that failed.
int read_expert_file(int channel, ExpertParameters& expert);

// Writes the four records on `channel`; 0 or the status of the write that failed.
int write_expert_file(int channel, const ExpertParameters& expert);

// The EXPERT question of a job's problem definition: "none" (its first four characters, in
// lower case) or a blank answer keeps the parameters; otherwise the named file is read, and a
// file that cannot be opened or read, or that is the job's output file `output_name`, is asked
// for again as an invalid input. Returns the name of the file read, or nothing.
std::string ask_expert_file(ExpertParameters& expert, const std::string& output_name);

// The end of the program: only when a parameter was changed in the results menu (the flag is
// cleared), asks on the console for a file name and writes the expert-parameter file there,
// whole or not at all. A blank answer saves nothing. A name longer than an answer holds, one
// that leads to the output file `output_name`, to vard.cfg, to one of the `files_read` or of the
// `files_written` by the run, or a file that cannot be written (named with its cause), is asked
// for again; a file that cannot be completely written ends the program (exit status 2) and
// leaves the earlier file as it was.
void save_expert_parameters(ExpertParameters& expert, const std::string& output_name,
                            const std::vector<std::string>& files_read, const std::vector<std::string>& files_written);

}  // namespace vard
