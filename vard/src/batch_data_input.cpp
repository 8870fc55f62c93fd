#include "batch_data_input.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "data_input.hpp"
#include "keyword_answers.hpp"
#include "numerics/numerical_helpers.hpp"
#include "output_file.hpp"
#include "problem_definition.hpp"

namespace vard::detail {

namespace {

// The input-files line names the data file by its first 40 characters.
constexpr std::size_t input_name_columns = 40;

PreparedData prepared_from(const JobState& job, const std::string& name, const FileVersion& file) {
    return PreparedData{file,          name,     job.nskip1, job.nskip2,          job.curve,
                        job.titles[0], job.runs, job.input1, job.input_files_line};
}

// Gives the job the prepared data when they were made from this file as it is now, with the
// same skips.
bool take_prepared_data(JobState& job, const std::optional<PreparedData>& prepared, const std::string& name,
                        const std::optional<FileVersion>& file) {
    if (!prepared || !file) return false;
    if (prepared->file != *file || prepared->name != name || prepared->nskip1 != ask_count("NSKIP1") ||
        prepared->nskip2 != ask_count("NSKIP2")) {
        return false;
    }
    job.curve = prepared->curve;
    job.titles[0] = prepared->title;
    job.runs = prepared->runs;
    job.nskip1 = prepared->nskip1;
    job.nskip2 = prepared->nskip2;
    job.input1 = prepared->input1;
    job.input_files_line = prepared->input_files_line;
    return true;
}

}  // namespace

BatchStatus read_batch_data(JobState& job, std::string_view data_file, bool keeps_output,
                            std::optional<PreparedData>& prepared) {
    // The file's version is taken before it is read: a change while it is read makes the next
    // call read it again.
    const std::string name(data_file);
    const std::optional<FileVersion> file = file_version(name);
    if (!keeps_output && take_prepared_data(job, prepared, name, file)) return BatchStatus::ok;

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
    if (file) prepared = prepared_from(job, name, *file);
    return BatchStatus::ok;
}

}  // namespace vard::detail
