#include "util/options.hpp"

#include <string>
#include <utility>

#include "util/build_variant.hpp"
#include "util/text.hpp"

namespace util {

namespace {

struct ParserState {
    std::vector<std::string> items;
    std::string optarg = std::string(optarg_length, ' ');
    std::int32_t optind = 1;
    std::int32_t argind = 0;
    std::int32_t argsonly = 0;
};

ParserState& state() {
    static ParserState parser;
    return parser;
}

bool items_left() { return static_cast<std::size_t>(state().optind) <= state().items.size(); }

// The item at optind; optind moves past it.
const std::string& take_item() {
    ParserState& parser = state();
    return parser.items[static_cast<std::size_t>(parser.optind++ - 1)];
}

// The name part "prefix + letter" or "prefix + long name" names the entry. A blank letter
// or long name stands for none and names nothing.
bool names_entry(std::string_view name, std::string_view prefix, const optdef& entry, bool letter_allowed) {
    if (!name.starts_with(prefix)) return false;
    const std::string_view rest = name.substr(prefix.size());
    const std::string_view long_name = significant_part(entry.long_name);
    if (!long_name.empty() && rest == long_name) return true;
    return letter_allowed && !r02issp(entry.short_name) && rest.size() == 1 && rest.front() == entry.short_name;
}

bool matches(std::string_view name, const optdef& entry) {
    return names_entry(name, "-", entry, true) || names_entry(name, "--", entry, false) ||
           (build_variant().slash_options && names_entry(name, "/", entry, true));
}

// The name part of an option word: the text before an "=" after its first character.
std::string_view name_part(std::string_view word) {
    return significant_part(word.substr(0, word.find('=', 1)));
}

// A word beginning with "-" is an option (or "--"). One beginning with "/" is an option only
// when its name part names an entry of the table, so that absolute paths such as
// "/data/x.dat" stay positional arguments.
bool is_option_word(std::string_view word, std::span<const optdef> options) {
    if (state().argsonly == 1 || significant_part(word) == "-" || word.empty()) return false;
    if (word.front() == '-') return true;
    if (!build_variant().slash_options || word.front() != '/') return false;
    const std::string_view name = name_part(word);
    for (const optdef& entry : options) {
        if (names_entry(name, "/", entry, true)) return true;
    }
    return false;
}

std::int32_t positional(const std::string& word, std::span<const argdef> arguments) {
    ParserState& parser = state();
    parser.optarg = fixed_text(word, optarg_length);
    ++parser.argind;
    if (static_cast<std::size_t>(parser.argind) > arguments.size()) die("getopt error: too many arguments");
    return arguments[static_cast<std::size_t>(parser.argind - 1)].code;
}

std::int32_t option(const std::string& word, std::span<const optdef> options) {
    // "=" at the first position would be part of the name; options begin with "-" or "/".
    const std::size_t equals = word.find('=', 1);
    const bool has_equals = equals != std::string::npos;
    const std::string_view name = name_part(word);

    const optdef* entry = nullptr;
    for (const optdef& candidate : options) {
        if (matches(name, candidate)) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) die("getopt error: unknown option: " + std::string(name));

    ParserState& parser = state();
    switch (entry->has_argument) {
        case 0:
            break;
        case 1:
            if (has_equals) {
                parser.optarg = fixed_text(std::string_view(word).substr(equals + 1), optarg_length);
            } else if (items_left()) {
                parser.optarg = fixed_text(take_item(), optarg_length);
            } else {
                die("getopt error: option requires an argument: " + std::string(name));
            }
            break;
        case 2:
            if (has_equals) parser.optarg = fixed_text(std::string_view(word).substr(equals + 1), optarg_length);
            break;
        default:
            die("getopt error: invalid option specification");
    }
    return entry->code;
}

}  // namespace

void set_command_line(std::vector<std::string> items) {
    for (std::string& item : items) {
        if (item.size() > optarg_length) item.resize(optarg_length);
    }
    state().items = std::move(items);
    reset_options();
}

void set_command_line(int argc, const char* const* argv) {
    std::vector<std::string> items;
    for (int i = 1; i < argc; ++i) items.emplace_back(argv[i]);
    set_command_line(std::move(items));
}

void reset_options() {
    ParserState& parser = state();
    parser.optarg.assign(optarg_length, ' ');
    parser.optind = 1;
    parser.argind = 0;
    parser.argsonly = 0;
}

std::int32_t getoptions(std::span<const optdef> options, std::span<const argdef> arguments) {
    ParserState& parser = state();
    parser.optarg.assign(optarg_length, ' ');

    if (!items_left()) {
        // Only the next unfilled entry is checked: the entries are filled in order.
        const auto next = static_cast<std::size_t>(parser.argind);
        if (next < arguments.size() && arguments[next].required == 1) {
            die("error: required argument missing " + toupper(significant_part(arguments[next].name)));
        }
        return -1;
    }

    const std::string& word = take_item();
    if (!is_option_word(word, options)) return positional(word, arguments);
    if (significant_part(word) == "--") {
        parser.argsonly = 1;
        return getoptions(options, arguments);
    }
    return option(word, options);
}

const std::string& optarg() { return state().optarg; }

std::int32_t optind() { return state().optind; }

std::int32_t argind() { return state().argind; }

std::int32_t argsonly() { return state().argsonly; }

std::string toupper(std::string_view text) {
    std::string upper(text);
    r02case(upper, 1);
    return upper;
}

}  // namespace util
