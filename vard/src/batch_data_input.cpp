#include "batch_data_input.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "data_input.hpp"
#include "keyword_answers.hpp"
#include "numerics/numerical_helpers.hpp"
#include "output_file.hpp"
#include "problem_definition.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard::detail {

namespace {

// The input-files line names the data file by its first 40 characters.
constexpr std::size_t input_name_columns = 40;

// What a successful reading and preparation of a data file gave the job, with what it was made
// from. The batch form's keyword table is the same in every call but for the skips.
struct PreparedData {
    FileVersion file;
    std::string name;
    int nskip1 = 0;
    int nskip2 = 0;
    Curve curve;
    std::string title;
    int runs = 1;
    std::string input1;
    std::string input_files_line;
};

// The last prepared data of the process; a front end calls the batch form on one file many
// times.
std::optional<PreparedData>& kept_data() {
    static std::optional<PreparedData> kept;
    return kept;
}

void keep(const JobState& job, const std::string& name, const FileVersion& file) {
    kept_data() = PreparedData{file,      name,      job.nskip1,     job.nskip2,      job.curve,
                               job.titles[0], job.runs, job.input1, job.input_files_line};
}

// Gives the job the kept data when they were made from this file as it is now, with the same
// skips. Only a call whose output records are dropped takes them: the reading writes its
// blocks to the output file, and a call that keeps its output reads the file again.
bool take_kept_data(JobState& job, const std::string& name, const std::optional<FileVersion>& file) {
    const std::optional<PreparedData>& kept = kept_data();
    if (!kept || !file || !record_dropped(output_channel)) return false;
    if (kept->file != *file || kept->name != name || kept->nskip1 != ask_count("NSKIP1") ||
        kept->nskip2 != ask_count("NSKIP2")) {
        return false;
    }
    job.curve = kept->curve;
    job.titles[0] = kept->title;
    job.runs = kept->runs;
    job.nskip1 = kept->nskip1;
    job.nskip2 = kept->nskip2;
    job.input1 = kept->input1;
    job.input_files_line = kept->input_files_line;
    return true;
}

}  // namespace

BatchStatus read_batch_data(JobState& job, std::string_view data_file) {
    // The file's version is taken before it is read: a change while it is read makes the next
    // call read it again.
    const std::string name(data_file);
    const std::optional<FileVersion> file = file_version(name);
    if (take_kept_data(job, name, file)) return BatchStatus::ok;

    job.input1 = std::string(data_file.substr(0, std::min(data_file.size(), input_name_columns)));
    job.nskip1 = ask_count("NSKIP1");
    job.curve.clear();
    if (read_run(data_channel, 1, job.nskip1, job.curve, job.titles[0]) == RunReading::read_error) {
        return BatchStatus::input_unreadable;
    }
    if (job.curve.size() == 0) return BatchStatus::no_data;
    Curve& curve = job.curve;
    curve.n1 = curve.size();
    numerics::sort3(curve.s, curve.intensity, curve.err);
    job.runs = 1;
    job.nskip2 = ask_count("NSKIP2");
    // A job needs five points; the interactive engine would ask again for an end skip that
    // leaves fewer than one.
    if (job.nskip2 < 0 || curve.size() < static_cast<std::size_t>(job.nskip2) + fewest_real_space_points) {
        return BatchStatus::too_few_points;
    }
    prepare_curve(job);
    job.input_files_line = input_files_line(job.input1, job.input2, job.runs);
    write_working_directory();
    write_input_files(job.input_files_line);
    if (file) keep(job, name, *file);
    return BatchStatus::ok;
}

}  // namespace vard::detail
