/*
 * Writes a console prompt without ending the record, so the answer is typed on the same line.
 * I05ASKD first merges the default into the prompt text through r02mplf, leaving room of width-3,
 * and then hands the result to I05ASK.
 */
#include <algorithm>

#include "outplot/prompts.hpp"
#include "util/channels.hpp"
#include "util/messages.hpp"
#include "util/prompts.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

// The prompt line: the prompt, dots up to the requested width, ": " and the cursor after it.

namespace outplot {

void I05ASK(std::string_view prompt, int width) {
    const util::SystemInformation& record = util::system_information();
    int screen_width = record.screenW;
    // A screen width below 4 is reported and 60 is used instead.
    if (screen_width < 4) {
        util::i05mes(util::message_head("I05ASK", 'E') + "\"screenW\" from  @sysinf.fi  not defined!");
        util::i05mes("             Don't forget to include  @sysinf.fd  in the main program!");
        screen_width = 60;
    }
    // At most the prompt's significant length, screenW-4 and 76 characters are shown. The answer
    // column is capped by screenW-1 and 79.
    int shown = std::min({util::r02len(prompt), screen_width - 4, 76});
    const int answer_column = std::min({screen_width - 1, width, 79});
    std::string line = util::fixed_text(prompt.substr(0, static_cast<std::size_t>(std::max(shown, 0))), 80);
    // A trailing colon is dropped because both writes below append ': '.
    if (shown > 0 && line[static_cast<std::size_t>(shown - 1)] == ':') --shown;
    // Example: prompt "Name" with width 45 on a wide screen. Column 5 becomes blank and columns 6
    // to 43 get dots. The first 42 columns are written, so after the leading blank from 1X, ': '
    // falls in columns 44 and 45.
    if (answer_column > shown + 3) {
        line[static_cast<std::size_t>(shown)] = ' ';
        for (int column = shown + 2; column <= answer_column - 2; ++column) line[static_cast<std::size_t>(column - 1)] = '.';
        shown = answer_column - 3;
    }
    if (shown < 1) {
        util::write_record(record.output_channel, "(1X, ': ', $)");
    } else {
        util::write_record(record.output_channel, "(1X, A, ': ', $)",
                           {std::string_view(line).substr(0, static_cast<std::size_t>(shown))});
    }
    util::flush_channel(record.output_channel);
}

void I05ASKD(std::string_view prompt, std::string_view default_text, int width) {
    std::string line(80, ' ');
    util::r02mplf(prompt, default_text, line, width - 3, 0);
    I05ASK(line, width);
}

}  // namespace outplot
