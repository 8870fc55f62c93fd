#include "tolmar/command_line.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace tolmar {

namespace {

bool equals_ignoring_case(const std::string& text, const char* name) {
    std::size_t k = 0;
    for (; k < text.size() && name[k] != '\0'; ++k) {
        if (std::tolower(static_cast<unsigned char>(text[k])) != name[k]) return false;
    }
    return k == text.size() && name[k] == '\0';
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the longest start of `text` (after leading white space) that is a decimal real:
// sign, digits with at most one point (at least one digit), then an exponent if digits follow it.
std::size_t decimal_real_length(const std::string& text) {
    std::size_t k = 0;
    while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    std::size_t digits = 0;
    for (; k < text.size() && is_digit(text[k]); ++k) ++digits;
    if (k < text.size() && text[k] == '.') {
        ++k;
        for (; k < text.size() && is_digit(text[k]); ++k) ++digits;
    }
    if (digits == 0) return 0;
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        std::size_t e = k + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && is_digit(text[e])) {
            while (e < text.size() && is_digit(text[e])) ++e;
            k = e;
        }
    }
    return k;
}

}  // namespace

std::int32_t read_integer(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double read_real(const std::string& text) {
    // Only the decimal start is handed on, so words such as "nan", "inf" or hexadecimal numbers
    // read as 0 like any other text that is not a decimal number.
    const std::string number = text.substr(0, decimal_real_length(text));
    return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
}

CommandLine scan_arguments(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        const bool has_value = k + 1 < arguments.size();
        if (argument == "-h" || equals_ignoring_case(argument, "--help")) {
            line.action = CommandLine::Action::help;
            return line;
        }
        if (argument == "-v" || equals_ignoring_case(argument, "--version")) {
            line.action = CommandLine::Action::version;
            return line;
        }
        if (has_value && (argument == "-o" || equals_ignoring_case(argument, "--output"))) {
            line.output_name = arguments[++k];
        } else if (has_value && (argument == "-f" || equals_ignoring_case(argument, "--format"))) {
            line.format_name = arguments[++k];
        } else if (has_value && equals_ignoring_case(argument, "--mininterval")) {
            line.settings.min_interval = read_integer(arguments[++k]);
        } else if (has_value && equals_ignoring_case(argument, "--smaxrg")) {
            line.settings.smaxrg_limit = read_real(arguments[++k]);
        } else if (has_value && equals_ignoring_case(argument, "--sminrg")) {
            line.settings.sminrg_limit = read_real(arguments[++k]);
        } else {
            line.data_files.push_back(argument);
        }
    }
    return line;
}

const char* settings_fault(const Settings& settings) {
    if (settings.min_interval <= 1) return "invalid minimum Guinier interval length.";
    // Written so that a NaN limit, which every strict s·Rg test would fail, is refused as well.
    if (!(settings.smaxrg_limit > 0.0)) return "smaxrg must be a positive number.";
    if (!(settings.sminrg_limit > 0.0)) return "sminrg must be a positive number.";
    return nullptr;
}

}  // namespace tolmar
