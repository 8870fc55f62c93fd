#include "outplot/run_scan.hpp"

#include <optional>

#include "outplot/run_lines.hpp"
#include "outplot/text.hpp"

namespace outplot {

std::vector<int> find_run_headers(std::span<const std::string> lines) {
    std::vector<int> headers;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (normalised_line(lines[i]) == run_header) headers.push_back(static_cast<int>(i + 1));
    return headers;
}

namespace {

// The option's integer value, or nullopt when it is no integer. A status above -10 on entry
// keeps the conversion silent: options that are not numbers are keywords or are passed over.
std::optional<int> run_number(std::string_view option) {
    int status = 0;
    const int value = R02C2I1(option, status);
    if (status != 0) return std::nullopt;
    return value;
}

}  // namespace

bool is_run_number(std::string_view option) { return run_number(option).has_value(); }

int run_from_options(std::span<const std::string> options, int runs) {
    int run = runs;
    for (const std::string& option : options) {
        if (const std::optional<int> value = run_number(option)) run = *value;
    }
    return bounded_run(run, runs);
}

int bounded_run(int run, int runs) { return run <= 0 || run > runs ? runs : run; }

}  // namespace outplot
