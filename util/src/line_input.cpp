#include "util/line_input.hpp"

#include <algorithm>
#include <cstdlib>

#include "channel_io.hpp"
#include "util/build_variant.hpp"
#include "util/channels.hpp"
#include "util/messages.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace util {

namespace {

// The longest default that i05rsld keeps.
constexpr int default_limit = 256;

// Blanks the line from the first character of the terminator set on and takes the length
// again; `length` is the line's significant length on entry.
void cut_at_terminator(std::string& line, int& length, std::string_view terminators) {
    if (length == 0 || r02len(terminators) == 0) return;
    const int mark = r02lpc(terminators, line, 1, length, 1);
    if (mark == 0) return;
    std::fill(line.begin() + (mark - 1), line.end(), ' ');
    length = r02len(line);
}

// A non-positive channel is a fault of the calling program, not of its input; ending with a
// failure status keeps scripts from taking the run for a success.
[[noreturn]] void end_for_bad_channel() {
    i05mes(message_head("I05RSL", 'E') + "Zero or negative input channel number!");
    flush_channel(console_output);
    std::exit(EXIT_FAILURE);
}

}  // namespace

void i05rsl(int channel, std::string& line, int& length, std::string_view terminators, int& status) {
    if (channel < 1) end_for_bad_channel();
    length = static_cast<int>(line.size());
    if (length == 0) {
        status = -2;
        return;
    }
    status = 0;
    r02clear(line);
    const int read_status = read_record(channel, "( A )", {&line});
    if (read_status > 0) {
        status = -1;
        length = 0;
        r02clear(line);
        if (build_variant().line_reader_fatal_read_message) {
            i05mes("-E-I05RSL- A fatal read error.");
        } else {
            z01err1("I05RSL", read_status);
        }
        return;
    }
    const bool more_statuses = build_variant().line_reader_comment_and_unended_statuses;
    if (read_status < 0) status = 1;
    length = r02len(line);
    if (more_statuses && read_status == 0 && length > 0 && input_ended(channel)) status = 3;
    if (length == 0) {
        // TABs and other space characters of an empty-looking record become blanks.
        r02clear(line);
        return;
    }
    cut_at_terminator(line, length, terminators);
    if (more_statuses && length == 0) status = 2;
}

void i05rsld(int channel, std::string& line, int& length, std::string_view terminators, int& status) {
    const std::string default_text =
        line.substr(0, static_cast<std::size_t>(std::min(r02len(line), default_limit)));
    i05rsl(channel, line, length, terminators, status);
    if (!default_text.empty() && length == 0) line = fixed_text(default_text, line.size());
    length = r02len(line);
    cut_at_terminator(line, length, terminators);
}

}  // namespace util
