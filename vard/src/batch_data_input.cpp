#include "batch_data_input.hpp"

#include <algorithm>
#include <string>

#include "data_input.hpp"
#include "job_failure.hpp"
#include "keyword_answers.hpp"
#include "numerics/numerical_helpers.hpp"
#include "output_file.hpp"

namespace vard::detail {

namespace {

// The input-files line names the data file by its first 40 characters.
constexpr std::size_t input_name_columns = 40;

}  // namespace

bool read_batch_data(JobState& job, std::string_view data_file) {
    job.input1 = std::string(data_file.substr(0, std::min(data_file.size(), input_name_columns)));
    job.nskip1 = ask_count("NSKIP1");
    job.curve.clear();
    if (read_run(data_channel, 1, job.nskip1, job.curve, job.titles[0]) == RunReading::read_error) return false;
    if (job.curve.size() == 0) fail_job("No data found on the data file");
    Curve& curve = job.curve;
    curve.n1 = curve.size();
    numerics::sort3(curve.s, curve.intensity, curve.err);
    job.runs = 1;
    job.nskip2 = ask_count("NSKIP2");
    prepare_curve(job);
    job.input_files_line = input_files_line(job.input1, job.input2, job.runs);
    write_working_directory();
    write_input_files(job.input_files_line);
    return true;
}

}  // namespace vard::detail
