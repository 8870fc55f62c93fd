/*
 * Holds the process's raw arguments and hands them out one at a time. Each one is cut to 1024
 * characters, has one pair of enclosing double quotes removed, and is fitted to the caller's text
 * length. set_raw_arguments must run before the other routines.
 */
#include <string>
#include <utility>
#include <vector>

#include "command_line_state.hpp"
#include "outplot/command_line.hpp"
#include "util/text.hpp"

namespace outplot {

namespace detail {

CommandLineState& command_line_state() {
    static CommandLineState state;
    return state;
}

}  // namespace detail

namespace {

// Longest raw argument looked at.
constexpr std::size_t raw_argument_length = 1024;

}  // namespace

void set_raw_arguments(std::vector<std::string> items) {
    detail::CommandLineState& state = detail::command_line_state();
    // Resetting the whole state also drops the rebuilt line and word count derived from an earlier
    // argument list, so they are rebuilt from the new one.
    state = detail::CommandLineState{};
    state.raw = std::move(items);
    // An empty list still gets an empty program name, so index 0 exists afterwards and S_RAWNARGS
    // gives 0.
    if (state.raw.empty()) state.raw.emplace_back();
}

void set_raw_arguments(int argc, const char* const* argv) {
    std::vector<std::string> items;
    for (int i = 0; i < argc; ++i) items.emplace_back(argv[i] == nullptr ? "" : argv[i]);
    set_raw_arguments(std::move(items));
}

int S_RAWNARGS() {
    const std::vector<std::string>& raw = detail::command_line_state().raw;
    return raw.empty() ? 0 : static_cast<int>(raw.size()) - 1;
}

void S_RAWARG(std::string& text, int i, int& status) {
    util::r02clear(text);
    // A text of declared length 0 can take nothing, so this is reported before the index is
    // checked.
    if (text.empty()) {
        status = -2;
        return;
    }
    const std::vector<std::string>& raw = detail::command_line_state().raw;
    if (i < 0 || static_cast<std::size_t>(i) >= raw.size()) {
        status = -1;
        return;
    }
    std::string argument = util::fixed_text(raw[static_cast<std::size_t>(i)], raw_argument_length);
    char opening = ' ';
    int length = 0;
    R02UNQ(argument, "\"", opening, length);
    R02LJUST(argument, length);
    text = util::fixed_text(std::string_view(argument).substr(0, static_cast<std::size_t>(length)), text.size());
    // Status 1 marks an argument that was blank or only a pair of double quotes; the text is then
    // blank.
    status = length > 0 ? 0 : 1;
}

}  // namespace outplot
