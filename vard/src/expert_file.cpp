/*
 * Reads and writes the four-record expert-parameter file and runs the two console dialogues around
 * it: the EXPERT question loads a file into the criteria parameters, and the end-of-program prompt
 * saves them. Reading rewinds the channel, then takes the names and the weight, sigma and ideal
 * rows in that order, each replacing its target only when its record was read whole and every
 * value is finite. Saving opens the file in replace mode, writes the same four records and commits
 * them, so an earlier file changes only when the new one is complete.
 */
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "expert_parameters.hpp"
#include "keyword_table.hpp"
#include "unwritable_file.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard {

namespace {

// Reading and writing share these formats, so a file written here reads back through the same
// ten-character fields.
constexpr std::string_view names_format = "(A10, 6A10)";
constexpr std::string_view values_format = "(A10, 6F10.3)";
constexpr std::size_t name_length = 6;
constexpr std::size_t label_length = 10;

using numerics::CriteriaRow;
using numerics::criteria_count;

// The label is read only to be discarded. The names go into a local copy that is assigned on
// status 0 alone, so a failed record leaves the previous names in place.
int read_names(int channel, numerics::CriterionNames& names) {
    std::string label(label_length, ' ');
    numerics::CriterionNames read;
    std::vector<util::InRef> variables{&label};
    for (std::string& name : read) {
        name.assign(name_length, ' ');
        variables.emplace_back(&name);
    }
    const int status = util::read_record(channel, names_format, variables);
    if (status == 0) names = read;
    return status;
}

// A weight, sigma or ideal value that is not a number would make every later total meaningless.
int read_row(int channel, CriteriaRow& row) {
    std::string label(label_length, ' ');
    // Read into a zeroed local row: `row` is left unchanged both when the record fails and when a
    // value is not finite, which returns 1 like any failed read.
    CriteriaRow read{};
    std::vector<util::InRef> variables{&label};
    for (double& value : read) variables.emplace_back(&value);
    const int status = util::read_record(channel, values_format, variables);
    if (status != 0) return status;
    for (const double value : read) {
        if (!std::isfinite(value)) return 1;
    }
    row = read;
    return 0;
}

int write_row(int channel, std::string_view label, const CriteriaRow& row) {
    std::vector<util::OutValue> values{label};
    for (const double value : row) values.emplace_back(value);
    return util::write_record(channel, values_format, values);
}

void write_refusal(std::string_view line) { util::write_record(util::console_output, "(A)", {line}); }

// Only the first four characters are compared, so "none" and any answer that begins with it keep
// the parameters, as do an empty answer and one that starts with a blank.
bool keeps_parameters(std::string_view answer) {
    return answer.empty() || answer.front() == ' ' || answer.substr(0, 4) == "none";
}

}  // namespace

int read_expert_file(int channel, ExpertParameters& expert) {
    // The rewind makes the read start at the first record whatever was read earlier on the
    // channel.
    if (const int status = util::rewind_channel(channel); status != 0) return status;
    numerics::CriteriaParameters& vardexp = expert.vardexp;
    if (const int status = read_names(channel, expert.names); status != 0) return status;
    // Stops at the first failing row. Rows already read keep their new values, so a failed sigma
    // record leaves new names and weights.
    for (CriteriaRow* row : {&vardexp.weight, &vardexp.sigma, &vardexp.ideal}) {
        if (const int status = read_row(channel, *row); status != 0) return status;
    }
    return 0;
}

int write_expert_file(int channel, const ExpertParameters& expert) {
    // The label is exactly ten characters, the width of the first field, matching the labels of
    // the value rows.
    std::vector<util::OutValue> names{std::string_view(" Parameter")};
    for (const std::string& name : expert.names) names.emplace_back(std::string_view(name));
    if (const int status = util::write_record(channel, names_format, names); status != 0) {
        return status;
    }
    const numerics::CriteriaParameters& vardexp = expert.vardexp;
    if (const int status = write_row(channel, " Weight   ", vardexp.weight); status != 0) return status;
    if (const int status = write_row(channel, " Sigma    ", vardexp.sigma); status != 0) return status;
    return write_row(channel, " Ideal    ", vardexp.ideal);
}

std::string ask_expert_file(ExpertParameters& expert, const std::string& output_name) {
    int flag = 0;
    for (;;) {
        // A nonzero flag makes ctable treat the previous answer as invalid input before asking
        // again. It starts at 0, so the first question comes without that complaint.
        const std::string answer = ctable("EXPERT", flag);
        if (keeps_parameters(answer)) return {};
        const std::string name = util::file_name(answer);
        // Checked before any open, so the output file is never opened for reading here.
        if (same_file(name, output_name)) {
            util::write_record(util::console_output, "(A)", {" The expert file must not be the output file!"});
            flag = 1;
            continue;
        }
        flag = util::open_channel(side_file_channel, name, util::OpenMode::read);
        if (flag != 0) continue;
        flag = read_expert_file(side_file_channel, expert);
        // Closed whether or not the read succeeded. A failed read may already have replaced the
        // names or some rows, and its nonzero status is taken into the next question.
        util::close_channel(side_file_channel);
        if (flag == 0) return name;
    }
}

void save_expert_parameters(ExpertParameters& expert, const std::string& output_name,
                            const std::vector<std::string>& files_read, const std::vector<std::string>& files_written) {
    if (!expert.changed) return;
    // Cleared before asking, so a blank answer gives up the save for good and a later call asks
    // nothing.
    expert.changed = false;
    std::string name;
    for (;;) {
        util::require_record(util::write_record(
            util::console_output, "(A,$)", {" File name to save expert parameters           [none] : "}));
        // The whole line counts: cut, a longer name could name another file.
        std::string line;
        util::require_record(util::read_whole_record(util::console_input, line));
        // Any line that begins with a blank saves nothing, just as an empty one does.
        if (line.empty() || line.front() == ' ') return;
        name = util::file_name(line);
        // The length is checked on the name derived from the line, and an overlong name is refused
        // rather than cut.
        if (name.size() > answer_length) {
            util::write_list(util::console_output,
                             {" Answer longer than " + std::to_string(answer_length) + " characters: not taken, please repeat"});
        } else if (same_file(name, output_name) || names_configuration_file(name)) {
            write_refusal(" The expert file must not be the output file or vard.cfg!");
        } else if (same_file_as_any(name, files_read)) {
            write_refusal(" The expert file must not be a file that the jobs read!");
        } else if (same_file_as_any(name, files_written)) {
            write_refusal(" The expert file must not be a file that the jobs wrote!");
        } else if (const int code = util::open_channel(side_file_channel, name, util::OpenMode::replace); code != 0) {
            // Opened as a new file that takes the old one's place only when complete.
            util::write_record(util::console_output, "(1X,A)", {unwritable_file_cause("expert", name, code)});
        } else {
            // The loop is left only here, with the file open on the side channel for the write
            // below.
            break;
        }
    }
    util::require_record(write_expert_file(side_file_channel, expert));
    // The commit's error number ends the program with its text. A write that fails has already
    // ended it through require_record before the commit.
    if (const int code = util::commit_channel(side_file_channel); code != 0) {
        util::stop_on_record_error("Cannot write the expert-parameter file " + name + ": " + std::strerror(code));
    }
}

}  // namespace vard
