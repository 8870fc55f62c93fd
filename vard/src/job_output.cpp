#include "job_output.hpp"

#include <string_view>

#include "job_failure.hpp"
#include "output_file.hpp"
#include "util/channels.hpp"
#include "util/safe_output.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard {

namespace {

constexpr std::string_view held_records_memory = "the memory that holds the output records";

void require_held(int code) {
    if (code != 0) detail::fail_write(held_records_memory, code);
}

}  // namespace

void hold_job_records(EngineSession& session) { require_held(session.held_records.hold(output_channel)); }

std::size_t held_records_mark(EngineSession& session) {
    std::size_t size = 0;
    require_held(session.held_records.mark(output_channel, size));
    return size;
}

void drop_held_records(EngineSession& session, std::size_t mark) {
    require_held(session.held_records.drop_after(output_channel, mark));
}

void commit_job_records(EngineSession& session, const std::string& name) {
    std::string records;
    // What the system refused to hold could not have gone into the file either.
    if (const int code = session.held_records.take(output_channel, records); code != 0) fail_output_file(name, code);
    // Another name for the same file ("./vard.out", a link) writes on after the earlier jobs too.
    if (name != session.output_name && !same_file(name, session.output_name)) session.output_records.clear();
    util::ReplacementFile file(name);
    if (file.error() != 0) {
        if (file.cause().empty()) fail_output_file(name, file.error());
        throw detail::JobFailure(detail::JobFailure::Kind::output_record,
                                 "Cannot write to the output file " + name + ": " + file.cause(), file.error());
    }
    // A descriptor or a device keeps what the earlier jobs wrote there: only a file that takes
    // whole contents gets their records again.
    const std::string_view earlier = file.holds_whole_contents() ? session.output_records : std::string_view();
    int code = util::write_text(file.stream(), earlier);
    if (code == 0) code = util::write_text(file.stream(), records);
    // Uncommitted, the new file is dropped and the earlier file stays as it was.
    if (code == 0) code = file.commit();
    if (code != 0) fail_output_file(name, code);
    session.output_name = name;
    session.output_records += records;
}

bool held_records_refused(const detail::JobFailure& failure) {
    // A channel whose write the system refused stays failed; a failure elsewhere (a console
    // record, for one) leaves the held records' channel as sound as it was.
    return failure.kind() == detail::JobFailure::Kind::output_record && failure.system_error() != 0 &&
           util::flush_channel(output_channel) != 0;
}

void fail_output_file(const std::string& name, int code) { detail::fail_write("the output file " + name, code); }

}  // namespace vard
