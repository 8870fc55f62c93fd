#include "job_output.hpp"

#include "job_failure.hpp"
#include "output_file.hpp"
#include "util/channels.hpp"

namespace vard {

namespace {

constexpr std::string_view held_records_file = "the scratch file of the output records";

void require_held(int code) {
    if (code != 0) detail::fail_write(held_records_file, code);
}

}  // namespace

void hold_job_records(EngineSession& session) {
    // The earlier file is closed here until the job's records are released: what it could not
    // take is lost unless said now.
    if (!session.output_name.empty() && util::channel_is_open(output_channel)) {
        if (const int code = util::flush_channel(output_channel); code != 0) {
            detail::fail_write("the output file " + session.output_name, code);
        }
    }
    require_held(session.held_records.hold(output_channel));
}

std::size_t held_records_mark(EngineSession& session) {
    std::size_t size = 0;
    require_held(session.held_records.mark(output_channel, size));
    return size;
}

void drop_held_records(EngineSession& session, std::size_t mark) {
    require_held(session.held_records.drop_after(output_channel, mark));
}

void release_job_records(EngineSession& session, const std::string& name) {
    std::string records;
    require_held(session.held_records.take(output_channel, records));
    const bool after_earlier_jobs = name == session.output_name;
    session.output_name.clear();
    const int status =
        util::open_channel(output_channel, name, after_earlier_jobs ? util::OpenMode::append : util::OpenMode::write);
    if (status != 0) detail::fail_write("the output file " + name, status);
    session.output_name = name;
    if (const int code = util::write_text(output_channel, records); code != 0) {
        detail::fail_write("the output file " + name, code);
    }
}

}  // namespace vard
