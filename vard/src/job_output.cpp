#include "job_output.hpp"

#include <string_view>

#include "job_failure.hpp"
#include "output_file.hpp"
#include "util/channels.hpp"
#include "util/safe_output.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard {

namespace {

constexpr std::string_view held_records_file = "the memory file of the output records";

void require_held(int code) {
    if (code != 0) detail::fail_write(held_records_file, code);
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
    require_held(session.held_records.take(output_channel, records));
    // Another name for the same file ("./vard.out", a link) writes on after the earlier jobs too.
    if (name != session.output_name && !same_file(name, session.output_name)) session.output_records.clear();
    const std::string what = "the output file " + name;
    util::ReplacementFile file(name);
    if (file.error() != 0) {
        if (file.cause().empty()) detail::fail_write(what, file.error());
        throw detail::JobFailure(detail::JobFailure::Kind::output_record,
                                 "Cannot write to " + what + ": " + file.cause());
    }
    // A descriptor or a device keeps what the earlier jobs wrote there: only a file that takes
    // whole contents gets their records again.
    const std::string_view earlier = file.holds_whole_contents() ? session.output_records : std::string_view();
    int code = util::write_text(file.stream(), earlier);
    if (code == 0) code = util::write_text(file.stream(), records);
    // Uncommitted, the new file is dropped and the earlier file stays as it was.
    if (code == 0) code = file.commit();
    if (code != 0) detail::fail_write(what, code);
    session.output_name = name;
    session.output_records += records;
}

}  // namespace vard
