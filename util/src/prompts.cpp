#include "util/prompts.hpp"

#include <cstdlib>

#include "util/channels.hpp"
#include "util/line_input.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace util {

namespace {

// Layout of the prompt line.
constexpr std::size_t prompt_line_length = 75;
constexpr int prompt_min_length = 57;
constexpr int default_field_width = 16;
// A piece of a long question ends at the last blank within this many characters after the
// end of the previous piece.
constexpr std::size_t piece_window = 41;

// The question's length without trailing blanks; only blanks count, as in the pieces.
std::size_t blank_trimmed_length(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : last + 1;
}

void write_console(std::string_view format, std::string_view text) {
    require_record(write_record(console_output, format, {text}));
}

// Prints the leading pieces of a question too long for the prompt line, each broken after a
// blank, and returns the rest. A window without a blank grows until one falls into it or
// the question ends within it.
std::string_view print_leading_pieces(std::string_view question) {
    const std::size_t length = blank_trimmed_length(question);
    std::size_t start = 0;
    std::size_t window_end = piece_window;  // one past the window's last character
    while (length > window_end) {
        std::size_t blank = question.substr(0, window_end).find_last_of(' ');
        while ((blank == std::string_view::npos || blank < start) && window_end < length) {
            if (question[window_end] == ' ') blank = window_end;
            ++window_end;
        }
        if (blank == std::string_view::npos || blank < start) break;
        write_console("( 1x, A )", question.substr(start, blank + 1 - start));
        start = blank + 1;
        window_end = start + piece_window;
    }
    return question.substr(start, length - start);
}

// Running out of input while a question waits leaves the program's work undone: the end is
// a failure, unlike a normal stop.
[[noreturn]] void end_for_lack_of_input() {
    flush_channel(console_output);
    std::exit(EXIT_FAILURE);
}

}  // namespace

void askans(std::string_view question, std::string_view default_text, std::string& answer) {
    const std::string_view rest = print_leading_pieces(question);
    std::string prompt_line(prompt_line_length, ' ');
    r02mplf(rest, default_text, prompt_line, prompt_min_length, default_field_width);
    write_console("( 1x, A, ': ', $ )",
                  significant_part(prompt_line));
    flush_channel(console_output);

    answer = fixed_text(default_text, answer.size());
    int length = 0;
    int status = 0;
    i05rsld(console_input, answer, length, "!", status);
    if (status == 1) end_for_lack_of_input();
}

}  // namespace util
