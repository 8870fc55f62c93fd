#include <string>

#include "query.hpp"
#include "query_text.hpp"
#include "util/record.hpp"

namespace vard5 {

namespace {

using query_detail::without_trailing_blanks;

// Prompt lines are built in a text of this length; a longer one is cut.
constexpr std::size_t prompt_line_length = 500;

// Moves leading blanks out and drops trailing ones.
std::string_view adjusted(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : without_trailing_blanks(text.substr(first));
}

// The prompt, " (default: ", the default text and ")", then the answer with that default.
void query_with_default(std::string& answer, std::string_view prompt, std::string_view default_text) {
    std::string line(prompt_line_length, ' ');
    // A prompt too long for the line is cut to it; the record status says only that.
    (void)util::write_record(line, "(A, ' (default: ', A, ')')", {without_trailing_blanks(prompt), default_text});
    query_print_prompt(line);
    query_read_answer(answer, default_text);
}

// The default written by a format into a text of `length` characters, left-adjusted.
template <typename Value>
std::string formatted_default(std::string_view format, Value value, std::size_t length) {
    std::string text(length, ' ');
    util::require_record(util::write_record(text, format, {value}));
    return std::string(adjusted(text));
}

}  // namespace

void query_plain(std::string& answer, std::string_view prompt) {
    query_print_prompt(prompt);
    query_read_answer(answer);
}

void query_text(std::string& answer, std::string_view prompt, std::string_view default_value) {
    query_with_default(answer, prompt, without_trailing_blanks(default_value));
}

void query_integer(std::string& answer, std::string_view prompt, std::int32_t default_value) {
    query_with_default(answer, prompt, formatted_default("(I0)", default_value, 16));
}

void query_real(std::string& answer, std::string_view prompt, double default_value) {
    query_with_default(answer, prompt, formatted_default("(G10.3)", default_value, 10));
}

void query_logical(std::string& answer, std::string_view prompt, bool default_value) {
    query_with_default(answer, prompt, default_value ? "yes" : "no");
}

void query_choice(std::string& answer, std::string_view prompt,
                  std::span<const util::EnumerationElement> table, std::int32_t default_value) {
    std::string line(without_trailing_blanks(prompt));
    line += " Select one of: ";
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0) line += ", ";
        line += "(";
        line += without_trailing_blanks(table[i].short_name);
        line += ") ";
        line += without_trailing_blanks(table[i].long_name);
    }
    const std::string default_name = util::enumeration_name(table, default_value);
    const std::string_view default_text = without_trailing_blanks(default_name);
    line += " (default: ";
    line += default_text;
    line += ")";
    line.resize(prompt_line_length, ' ');
    query_print_prompt(adjusted(line));
    query_read_answer(answer, default_text);
}

}  // namespace vard5
