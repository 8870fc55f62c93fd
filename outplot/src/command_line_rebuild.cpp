/*
 * Rebuilds one command line from the raw arguments and keeps it in the shared state from its first
 * use. Each argument that is blank or holds a blank is put in single quotes. S_GETCL hands the
 * line out fitted to the caller's text.
 */
#include <string>

#include "command_line_state.hpp"
#include "outplot/command_line.hpp"
#include "outplot/text.hpp"
#include "util/text.hpp"

namespace outplot {

namespace {

constexpr std::size_t argument_buffer_length = 1024;
// Characters that make an argument need quotes when it is put back into the line.
constexpr std::string_view quoting_set = " ";

bool needs_quotes(std::string_view argument, int status) {
    return status == 1 || argument.find_first_of(quoting_set) != std::string_view::npos;
}

// The argument without enclosing commas, trailing commas and enclosing double quotes.
std::string_view cleaned(std::string& argument) {
    char opening = ' ';
    int length = 0;
    R02UNQ(argument, ",", opening, length);
    R02TRIM(argument, ",", -4, length);
    R02UNQ(argument, "\"", opening, length);
    return std::string_view(argument).substr(0, static_cast<std::size_t>(length));
}

std::string rebuilt_line() {
    std::string line;
    std::string argument(argument_buffer_length, ' ');
    for (int i = 1; i <= S_RAWNARGS(); ++i) {
        int status = 0;
        S_RAWARG(argument, i, status);
        const std::string_view significant =
            util::significant_part(argument);
        // A blank first argument still gets a leading blank, so the line then starts with " ''".
        if (i > 1 || status == 1) line += ' ';
        // For example, the arguments a b and c give the line 'a b' c.
        if (needs_quotes(significant, status)) {
            line += '\'';
            line += cleaned(argument);
            line += '\'';
        } else {
            line += significant;
        }
    }
    return line;
}

}  // namespace

namespace detail {

const std::string& command_line() {
    std::optional<std::string>& kept = command_line_state().rebuilt_line;
    // The line is built only once; set_raw_arguments clears the kept value so a new argument list
    // rebuilds it.
    if (!kept) kept = rebuilt_line();
    return *kept;
}

}  // namespace detail

int S_GETCL(std::string& text) {
    const std::string& line = detail::command_line();
    text = util::fixed_text(line, text.size());
    // Returns the full length of the line even when the caller's text was shorter and the copy was
    // cut.
    return static_cast<int>(line.size());
}

}  // namespace outplot
