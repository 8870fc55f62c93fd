/*
 * Checks each command-line item against the length limit optarg_length and against trailing blanks
 * or control characters. check_command_line_items skips argv[0] and stops the program through die
 * at the first item refused. The message quotes at most 60 characters of that item.
 */
#include <optional>
#include <string>

#include "util/options.hpp"
#include "util/text.hpp"

namespace util {

namespace {

// The longest part of an item that a message quotes.
constexpr std::size_t quoted_item_length = 60;

std::string quoted_item(std::string_view item) {
    std::string quoted(1, '\'');
    quoted.append(item.substr(0, quoted_item_length));
    quoted.append(item.size() > quoted_item_length ? "...'" : "'");
    return quoted;
}

}  // namespace

std::optional<std::string> command_line_item_refusal(std::string_view item, std::string_view program) {
    if (item.size() > optarg_length) {
        return "error: command-line item of " + std::to_string(item.size()) + " characters is longer than the " +
               std::to_string(optarg_length) + " that " + std::string(program) + " takes: " + quoted_item(item);
    }
    // significant_part drops the trailing characters that r02issp counts as blanks, so any change
    // in size means the item ends with one.
    if (significant_part(item).size() != item.size()) {
        return "error: command-line item ends with a blank or a control character: " + quoted_item(item);
    }
    return std::nullopt;
}

void check_command_line_items(int argc, const char* const* argv, std::string_view program) {
    for (int i = 1; i < argc; ++i) {
        if (const std::optional<std::string> refusal = command_line_item_refusal(argv[i], program)) die(*refusal);
    }
}

}  // namespace util
