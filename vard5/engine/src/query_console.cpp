#include <algorithm>
#include <cstdlib>
#include <string>

#include "query.hpp"
#include "query_text.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

namespace vard5 {

namespace {

void write_console(std::string_view format, std::string_view text) {
    util::require_record(util::write_record(util::console_output, format, {text}));
}

// A question that can get no answer leaves the caller's work undone: the program ends as a
// failure, with what it has written so far on the screen.
[[noreturn]] void end_for_lack_of_input() {
    util::flush_channel(util::console_output);
    std::exit(EXIT_FAILURE);
}

// Moves leading blanks to the end, keeping the length.
void left_adjust(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || first == 0) return;
    text.erase(0, first);
    text.resize(text.size() + first, ' ');
}

void blank_from_first(std::string& text, char mark) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) std::fill(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), ' ');
}

}  // namespace

void query_print_prompt(std::string_view text, int width) {
    const std::string_view prompt = query_detail::without_trailing_blanks(text);
    const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(prompt.size());
    // The window runs from index start to index window_end (both 0-based, inclusive).
    std::ptrdiff_t start = 0;
    std::ptrdiff_t window_end = width - 1;
    while (window_end < length - 1) {
        const std::ptrdiff_t window_length = std::max<std::ptrdiff_t>(window_end - start + 1, 0);
        const std::size_t blank = prompt.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(window_length))
                                      .find_last_of(' ');
        if (blank == std::string_view::npos) {
            // A word longer than the window stays whole.
            ++window_end;
            continue;
        }
        const std::ptrdiff_t cut = start + static_cast<std::ptrdiff_t>(blank) + 1;
        write_console("(A)", prompt.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(cut - start)));
        start = cut;
        window_end = start + width;
    }
    const std::string_view rest = query_detail::without_trailing_blanks(prompt.substr(static_cast<std::size_t>(start)));
    write_console("(A, ' ', $)", rest);
    const std::ptrdiff_t leader = width - static_cast<std::ptrdiff_t>(rest.size()) - 1;
    if (leader > 0) write_console("(A, ' ', $)", std::string(static_cast<std::size_t>(leader), '.'));
    util::require_record(util::write_record(util::console_output, "(': ', $)"));
    util::flush_channel(util::console_output);
}

void query_read_answer(std::string& answer, std::optional<std::string_view> default_text) {
    // A read error other than the end of the input can repeat forever (standard input
    // closed or not readable), so it ends the program like the end of the input.
    if (util::read_record(util::console_input, "(A)", {&answer}) != 0) end_for_lack_of_input();
    std::replace(answer.begin(), answer.end(), '\t', ' ');
    left_adjust(answer);
    blank_from_first(answer, '#');
    blank_from_first(answer, '!');
    const bool blank = answer.find_first_not_of(' ') == std::string::npos;
    if (blank && default_text && !answer.empty()) answer = util::fixed_text(*default_text, answer.size());
}

}  // namespace vard5
