#include <cstdlib>
#include <string>

#include "query.hpp"
#include "query_text.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"

namespace vard5 {

void pause(std::optional<std::string_view> message) {
    std::string first_line = "PAUSE";
    if (message) {
        first_line += ' ';
        first_line += query_detail::without_trailing_blanks(*message);
    }
    util::require_record(util::write_list(util::console_output, {std::string_view(first_line)}));
    util::require_record(util::write_list(
        util::console_output, {std::string_view("To resume execution, type go. Other input will terminate the job.")}));

    // A null value or a lone "/" leaves the answer blank, which goes on like "go"; a longer
    // word counts by its first two characters. The end of the input, like any answer that
    // cannot be read, ends the job.
    std::string answer(2, ' ');
    const int status = util::read_list(util::console_input, {&answer});
    if (status != 0 || (answer != "go" && answer != "  ")) {
        util::flush_channel(util::console_output);
        std::exit(EXIT_FAILURE);
    }
}

}  // namespace vard5
