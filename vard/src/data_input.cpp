#include "data_input.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "engine_console.hpp"
#include "graphics/plot.hpp"
#include "keyword_answers.hpp"
#include "keyword_table.hpp"
#include "numerics/numerical_helpers.hpp"
#include "output_file.hpp"
#include "unwritable_file.hpp"
#include "util/channels.hpp"
#include "util/text.hpp"
#include "vard/platform/clock.hpp"
#include "vard/platform/file_identity.hpp"

// The interactive engine's data input: the questions for the files, the two runs, and the
// order of the preparation steps.

namespace vard {

namespace {

constexpr std::size_t input_files_columns = 78;

// Opens a data file on the data channel: 0, or the cause it does not open. A file opened is
// one the run reads, which no plot may write.
int open_data_channel(const std::string& name) {
    const int status = util::open_channel(data_channel, name, util::OpenMode::read);
    if (status == 0) graphics::note_run_file(util::file_name(name));
    return status;
}

// Asks the keyword until the file it names opens on the data channel; returns the answer. A
// file that does not open is named with the cause, which the name alone does not tell.
std::string open_data_file(std::string_view keyword, int flag = 0) {
    for (;;) {
        std::string name = ctable(keyword, flag);
        const int status = open_data_channel(name);
        if (status == 0) return name;
        explain_refusal(keyword, "The data file \"" + util::file_name(name) + "\" cannot be read: " +
                                     std::strerror(status));
        flag = status;
    }
}

// Writing the output file empties it: it must not be the data file or vard.cfg, whatever names
// lead to them. The files the job reads later are compared with it when they are named.
bool overwrites_an_input(const std::string& output, const JobState& job) {
    return same_file(output, util::file_name(job.input1)) || names_configuration_file(output);
}

// Why OUTPUT cannot name the file, or nothing. Nor may it destroy a file that an earlier job
// read or a kernel file it wrote, nor the printer output of the plots so far, which the next
// plot would write over.
std::string_view output_name_refusal(const std::string& name, const EngineSession& session, const JobState& job) {
    if (overwrites_an_input(name, job)) return " The output file must not be the data file or vard.cfg!";
    if (same_file_as_any(name, session.kernels_written)) {
        return " The output file must not be a kernel file that the jobs wrote!";
    }
    if (same_file_as_any(name, session.files_read) || same_file_as_any(name, session.kernels_read)) {
        return " The output file must not be a file that the jobs read!";
    }
    if (same_file_or_place_as_any(name, graphics::printer_outputs_written())) {
        return " The output file must not be the printer output file of the plots!";
    }
    return {};
}

// The output file's name; nothing is written there before the job ends, and no plot may.
std::string ask_output_file(const EngineSession& session, const JobState& job) {
    int flag = 0;
    for (;;) {
        std::string name(util::significant_part(ctable("OUTPUT", flag)));
        if (const std::string_view refusal = output_name_refusal(name, session, job); !refusal.empty()) {
            detail::console_record("(A)", {refusal});
            flag = 1;
            continue;
        }
        std::string cause = unwritable_file_cause("output", name);
        if (cause.empty()) {
            graphics::note_run_file(name);
            return name;
        }
        explain_refusal("OUTPUT", std::move(cause));
        flag = 1;
    }
}

void write_banner_now() {
    std::string stamp(24, ' ');
    s_stamp(stamp);
    write_banner(interactive_version, stamp);
}

// A data file that could not be read is asked for again, without a default; a console that
// ends then names it on standard error.
void forget_unreadable_file(std::string_view keyword) {
    detail::console_list({" Error reading data file, please check it."});
    KeywordEntry& entry = table_entry(keyword);
    entry.refused = entry.last_given;
    entry.status = EntryStatus::no_value;
    entry.set_value("");
}

// The first data file, the output file and its banner, and the first run, asked again until
// the first run holds a point.
void read_first_run(const EngineSession& session, JobState& job) {
    for (;;) {
        job.input1 = open_data_file("INPUT1");
        job.output = ask_output_file(session, job);
        write_banner_now();
        job.nskip1 = detail::ask_count("NSKIP1");
        job.curve.clear();
        if (read_run(data_channel, 1, job.nskip1, job.curve, job.titles[0]) == RunReading::read_error) {
            forget_unreadable_file("INPUT1");
            continue;
        }
        if (job.curve.size() > 0) break;
        detail::console_list({" No data found on the first data file."});
        KeywordEntry& entry = table_entry("INPUT1");
        entry.refused = entry.last_given;
        entry.status = EntryStatus::no_value;
        entry.set_value(job.input1);
    }
    Curve& curve = job.curve;
    curve.n1 = curve.size();
    numerics::sort3(curve.s, curve.intensity, curve.err);
    detail::console_record("(' Number of points in the run is ', I4)", {static_cast<std::int32_t>(curve.n1)});
}

bool names_no_file(std::string_view answer) { return answer.empty() || answer.front() == ' ' || answer.starts_with("none"); }

// The second data file, if INPUT2 names one, read after the first run; NSKIP2 is asked with it.
// The output file, to be written from its start, is no data file, even before it is made.
void read_second_run(JobState& job) {
    int flag = 0;
    for (;;) {
        job.input2 = ctable("INPUT2", flag);
        job.nskip2 = detail::ask_count("NSKIP2");
        if (names_no_file(job.input2)) {
            job.runs = 1;
            return;
        }
        if (same_file_or_place(util::file_name(job.input2), job.output)) {
            detail::console_record("(A)", {" The second data file must not be the output file!"});
            flag = 1;
            continue;
        }
        flag = open_data_channel(job.input2);
        if (flag != 0) continue;
        job.runs = 2;
        job.curve.truncate(job.curve.n1);
        if (read_run(data_channel, 2, 0, job.curve, job.titles[1]) == RunReading::read) return;
        forget_unreadable_file("INPUT2");
    }
}

}  // namespace

std::string input_files_line(const std::string& input1, const std::string& input2, int runs) {
    std::string line = util::fixed_text(" Input file(s) : " + input1, input_files_columns);
    if (runs == 2) {
        line = util::fixed_text(std::string(util::significant_part(line)) + " + " + input2,
                                input_files_columns);
    }
    return line;
}

void read_and_prepare_data(EngineSession& session, JobState& job) {
    read_first_run(session, job);
    read_second_run(job);
    prepare_curve(job);
    job.input_files_line = input_files_line(job.input1, job.input2, job.runs);
    write_input_files(job.input_files_line);
    if (detail::answered_yes("PLOINP")) plot_input_data(session, job);
}

}  // namespace vard
