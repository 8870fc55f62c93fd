#include <cctype>
#include <new>
#include <string>

#include "data_input.hpp"
#include "engine.hpp"
#include "expert_parameters.hpp"
#include "graphics/plot.hpp"
#include "job_failure.hpp"
#include "keyword_table.hpp"
#include "util/channels.hpp"
#include "util/stop.hpp"
#include "vard/vard_main.hpp"

// The job loop: one job after another until NEXTJOB says "N".

namespace vard {

namespace {

// The keyword table and the configuration file are loaded in the first job; only the file's
// first block is ever used. The plot terminals are chosen then, for the program's life.
void load_keyword_table(EngineSession& session) {
    tabini(configuration_channel, session.graphics_system);
    session.screen_terminal = screen_terminal_name(session.graphics_system);
    int flag = 0;
    session.printer_terminal = printer_terminal_name(ctable("PRINTER", flag));
    session.keyword_table_loaded = true;
}

char next_job_answer() {
    int flag = 0;
    const std::string answer = ctable("NEXTJOB", flag);
    return static_cast<char>(std::toupper(static_cast<unsigned char>(answer.empty() ? ' ' : answer.front())));
}

// The configuration file answers the first job only: the next job asks on the console.
void ask_again(std::string_view keyword) {
    KeywordEntry& entry = table_entry(keyword);
    entry.status = EntryStatus::default_offered;
    entry.from_file = false;
}

void keep_without_asking(std::string_view keyword, std::string_view value) {
    KeywordEntry& entry = table_entry(keyword);
    entry.set_value(value);
    entry.status = EntryStatus::ready;
}

void keep_default_without_asking(std::string_view keyword) {
    keep_without_asking(keyword, table_entry(keyword).default_text);
}

// The files the job read and wrote, which the end of the program must not write over.
void remember_job_files(EngineSession& session, const JobState& job) {
    session.files_read.push_back(util::file_name(job.input1));
    if (job.runs == 2) session.files_read.push_back(util::file_name(job.input2));
    const bool kernel_read = job.problem.kernel_source == KernelSource::read;
    if (kernel_read) session.kernels_read.push_back(job.kernel_file);
    session.files_read.insert(session.files_read.end(), job.side_files.begin(), job.side_files.end());
    session.outputs_written.push_back(job.output);
    if (!kernel_read && !job.kernel_file.empty()) session.kernels_written.push_back(job.kernel_file);
}

int run_jobs() {
    EngineSession session = start_up();
    for (;;) {
        // A fresh job state frees both ends of p(r); the basis function starts without a power of r.
        JobState job;
        session.form.ipow = 0;
        if (!session.keyword_table_loaded) load_keyword_table(session);
        run_job_phases(session, job);
        remember_job_files(session, job);
        const char next_job = next_job_answer();
        if (next_job == 'N') break;
        prepare_next_job(job, next_job);
    }
    std::vector<std::string> files_read = session.files_read;
    files_read.insert(files_read.end(), session.kernels_read.begin(), session.kernels_read.end());
    std::vector<std::string> files_written = session.outputs_written;
    files_written.insert(files_written.end(), session.kernels_written.begin(), session.kernels_written.end());
    const std::vector<std::string>& printer_outputs = graphics::printer_outputs_written();
    files_written.insert(files_written.end(), printer_outputs.begin(), printer_outputs.end());
    save_expert_parameters(session.expert, session.output_name, files_read, files_written);
    // Every job wrote its output file whole at its end; the console holds the rest of the
    // results: a write that failed on the way, kept in the buffers until now, is a failure of
    // the run.
    if (const int code = util::flush_channel(util::console_output); code != 0) detail::fail_write("standard output", code);
    for (const int channel : {data_channel, kernel_channel, configuration_channel}) util::close_channel(channel);
    return 0;
}

}  // namespace

void prepare_next_job(const JobState& job, char next_job) {
    start_next_job();
    ask_again("INPUT1");
    KeywordEntry& input1 = table_entry("INPUT1");
    input1.set_value(input1.default_text);
    if (util::channel_is_open(kernel_channel)) util::rewind_channel(kernel_channel);
    if (next_job == 'S') {
        keep_without_asking("LKERN", "Y");
        keep_without_asking("KERNEL", job.kernel_file);
        for (const std::string_view keyword : {"NSKIP1", "NSKIP2", "ISCALE"}) keep_default_without_asking(keyword);
    } else {
        for (const std::string_view keyword : {"LKERN", "KERNEL", "NSKIP1", "NSKIP2", "ISCALE"}) ask_again(keyword);
    }
}

// A job that fails ends the program here, the way its failure says; memory that runs out ends
// it as a job the engine cannot run.
int vard() {
    try {
        return run_jobs();
    } catch (const detail::JobFailure& failure) {
        detail::end_program(failure);
    } catch (const std::bad_alloc&) {
        util::stop_on_error("VARD: the memory that the job needs could not be had");
    }
}

}  // namespace vard
