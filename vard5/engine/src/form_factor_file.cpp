#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "query.hpp"
#include "system_kinds.hpp"
#include "util/channel_numbers.hpp"
#include "util/channels.hpp"
#include "util/messages.hpp"
#include "util/record.hpp"
#include "util/validation.hpp"

// The form-factor file of the arbitrary polydisperse system: a first record with the number
// of values, the power of r and the argument step, then the values eight to a line in
// fields of ten characters. It is outside input: every number that sizes or steps the
// table is checked, and a missing field is not taken for a zero.

namespace vard5 {

namespace {

constexpr int form_factor_channel = util::modular_channels::side_file;
constexpr std::size_t values_per_line = 8;
constexpr std::size_t field_width = 10;
// The values' part of a line; anything behind it is not read.
constexpr std::size_t line_length = values_per_line * field_width;

// Closes the channel however the read ends.
class open_file {
public:
    explicit open_file(const std::string& name)
        : status_(util::open_channel(form_factor_channel, name, util::OpenMode::read)) {}
    ~open_file() { util::close_channel(form_factor_channel); }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;
    bool is_open() const { return status_ == 0; }

private:
    int status_;
};

std::string trimmed(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

bool is_blank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

// Reads the values of one line into `values`; an empty text on success, else what is wrong.
std::string read_value_line(std::size_t wanted, std::size_t count, std::vector<double>& values) {
    const std::string of_count = " of " + std::to_string(count);
    std::string line(line_length, ' ');
    if (util::read_record(form_factor_channel, "(A)", {&line}) != 0) {
        return "it ends after " + std::to_string(values.size()) + of_count + " values";
    }
    std::vector<double> read(wanted);
    std::vector<util::InRef> fields;
    for (std::size_t k = 0; k < wanted; ++k) {
        if (is_blank(std::string_view(line).substr(k * field_width, field_width))) {
            return "value " + std::to_string(values.size() + k + 1) + of_count + " is missing";
        }
        fields.emplace_back(&read[k]);
    }
    if (util::read_record(line, "(8E10.3)", fields) != 0) {
        return "a value in the line \"" + trimmed(line) + "\" is not a number";
    }
    for (std::size_t k = 0; k < wanted; ++k) {
        if (!std::isfinite(read[k])) {
            return "value " + std::to_string(values.size() + 1) + of_count + " is not a finite number";
        }
        values.push_back(read[k]);
    }
    return {};
}

// The kernel interpolates between neighbouring values: their difference must be a number.
std::string interpolation_fault(const std::vector<double>& values) {
    for (std::size_t k = 1; k < values.size(); ++k) {
        if (!std::isfinite(values[k] - values[k - 1])) {
            return "values " + std::to_string(k) + " and " + std::to_string(k + 1) +
                   " differ by more than a number can hold";
        }
    }
    return {};
}

}  // namespace

bool arbitrary_polydisperse::read_form_factor_file(std::string_view name, std::string& problem) {
    assert(form_table.empty() && "read_form_factor_file: a form-factor table is loaded already");
    const std::string path = trimmed(name);
    if (path.empty()) {
        problem = "no file name given";
        return false;
    }
    const open_file file(path);
    if (!file.is_open()) {
        problem = "cannot be opened";
        return false;
    }
    std::int32_t count = 0;
    std::int32_t power_of_r = 0;
    double step = 0.0;
    if (util::read_list(form_factor_channel, {&count, &power_of_r, &step}) != 0) {
        problem = "its first line must hold the number of values, the power of r and the step";
        return false;
    }
    if (count < 2) {
        problem = "the number of values, " + std::to_string(count) + ", is below 2";
        return false;
    }
    if (power_of_r < 0) {
        problem = "the power of r, " + std::to_string(power_of_r) + ", is negative";
        return false;
    }
    if (!(std::isfinite(step) && step > 0.0)) {
        problem = "the step must be a positive number";
        return false;
    }
    // The kernel interpolates in the table up to its last argument (count - 1) step.
    if (!std::isfinite((count - 1.0) * step)) {
        problem = "the step is too large for " + std::to_string(count) + " values";
        return false;
    }
    // The table grows line by line, so a large count reserves nothing that the file does
    // not fill.
    std::vector<double> values;
    const auto wanted = static_cast<std::size_t>(count);
    while (values.size() < wanted) {
        problem = read_value_line(std::min(values_per_line, wanted - values.size()), wanted, values);
        if (!problem.empty()) return false;
    }
    problem = interpolation_fault(values);
    if (!problem.empty()) return false;
    form_table = std::move(values);
    form_step = step;
    power = power_of_r;
    form_factor_file = path;
    return true;
}

void arbitrary_polydisperse::ask_form_factor_file() {
    std::string answer(255, ' ');
    for (;;) {
        query_plain(answer, "Form Factor file name?");
        std::string problem;
        if (!util::validate_file_is_readable(answer)) {
            problem = "cannot be read";
        } else if (read_form_factor_file(answer, problem)) {
            return;
        }
        const std::string name = trimmed(answer);
        util::i05mes((name.empty() ? "Form Factor file" : "Form Factor file " + name) + ": " + problem);
    }
}

}  // namespace vard5
