/*
 * Each _or_die form runs the matching validate_ check and, on failure, writes an "error: ..." line
 * through a Fortran-style format or a list-directed record, then hands it to die. die_with_record,
 * die_for_number and die_for_enumeration are all noreturn, so a failed check never returns to its
 * caller. Number checks turn the codes 1 (not one number), 2 (below the lower bound) and 3 (above
 * the upper bound) into separate messages. Option names and values are quoted after
 * significant_part trims them, and enumeration failures list every long name of the table.
 */
#include <cmath>
#include <vector>

#include "util/options.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "util/validation.hpp"

// The _or_die forms: each failed check becomes the user's "error: ..." line through die.

namespace util {

using namespace std::string_view_literals;

namespace {

// Messages are built in a text of this length; the texts they quote add to it so that a
// long value is never cut short.
constexpr std::size_t message_length = 4096;

[[noreturn]] void die_with_record(std::string_view format, std::initializer_list<OutValue> values,
                                  std::size_t quoted_length) {
    // The buffer starts blank and grows by the quoted texts' lengths, so write_record has room for
    // them beside the fixed words.
    std::string message(message_length + quoted_length, ' ');
    write_record(message, format, values);
    die(message);
}

// The message of a failed number check; `expected` is the first message, for code 1.
template <typename Number>
[[noreturn]] void die_for_number(std::int32_t code, std::string_view expected, std::string_view bound_field,
                                 std::string_view option, std::string_view text, std::optional<Number> lower,
                                 std::optional<Number> upper) {
    const std::string_view o = significant_part(option);
    const std::string_view v = significant_part(text);
    const std::size_t quoted = o.size() + v.size();
    // Code 1 means the text did not read as a single number; codes 2 and 3 come from bounds_code
    // only when the matching bound is present, so dereferencing lower or upper below is defined.
    if (code == 1) {
        const std::string format = "('error: " + std::string(expected) + " for option ''',A,''', got ''',A,'''')";
        die_with_record(format, {o, v}, quoted);
    }
    const std::string comparison = code == 2 ? "greater" : "less";
    // For example validate_integer_or_die with lower 1 and text "0" gets code 2 and writes
    // "expected value greater or equal 1", the bound going through bound_field: I0 for integers,
    // F0.0 for reals.
    const Number bound = code == 2 ? *lower : *upper;
    const std::string format = "('error: expected value " + comparison + " or equal '," + std::string(bound_field) +
                               ",' for option ''',A,''', got ''',A,'''')";
    die_with_record(format, {bound, o, v}, quoted);
}

}  // namespace

void validate_real_or_die(std::string_view option, std::string_view text, double& value, std::optional<double> lower,
                          std::optional<double> upper) {
    const std::int32_t code = validate_real(text, value, lower, upper);
    if (code != 0) die_for_number(code, "numeric value expected", "F0.0", option, text, lower, upper);
}

void validate_finite_real_or_die(std::string_view option, std::string_view text, double& value, double lower) {
    // A NaN already fails the lower bound inside validate_real through its negated comparison, so
    // this test catches an infinite value the bounds let through, such as positive infinity with
    // no upper bound.
    validate_real_or_die(option, text, value, lower);
    if (std::isfinite(value)) return;
    const std::string_view o = significant_part(option);
    const std::string_view v = significant_part(text);
    die_with_record("('error: finite value expected for option ''',A,''', got ''',A,'''')", {o, v}, o.size() + v.size());
}

void validate_integer_or_die(std::string_view option, std::string_view text, std::int32_t& value,
                             std::optional<std::int32_t> lower, std::optional<std::int32_t> upper) {
    const std::int32_t code = validate_integer(text, value, lower, upper);
    if (code != 0) die_for_number(code, "integer value expected", "I0", option, text, lower, upper);
}

void validate_logical_or_die(std::string_view option, std::string_view text, bool& value) {
    if (validate_logical(text, value) == 0) return;
    const std::string_view o = significant_part(option);
    const std::string_view v = significant_part(text);
    die_with_record("('error: yes/no expected for option ''',A,''', got ''',A,'''')", {o, v}, o.size() + v.size());
}

void validate_file_is_readable_or_die(std::string_view name, std::string* result_name) {
    if (validate_file_is_readable(name, result_name)) return;
    const std::string_view n = significant_part(name);
    die_with_record("('error: unable to read input file: ',A)", {n}, n.size());
}

void validate_file_is_writeable_or_die(std::string_view name, std::string* result_name) {
    if (validate_file_is_writeable(name, result_name)) return;
    const std::string_view n = significant_part(name);
    die_with_record("('error: unable to write output file: ',A)", {n}, n.size());
}

namespace {

// "error: unknown <o> '<v>'. Valid values are: '<long 1>', ..., '<long n>'." written as a
// list-directed record of adjacent texts; an empty list leaves out the "Valid values" part.
[[noreturn]] void die_for_enumeration(std::string_view option, std::string_view text,
                                      std::span<const EnumerationElement> enumeration) {
    std::vector<OutValue> pieces{"error: unknown "sv, significant_part(option), " '"sv, significant_part(text), "'. "sv};
    // The room is counted from the untrimmed option and text and each untrimmed long name, which
    // is at least what the trimmed pieces written into the record need.
    std::size_t quoted = option.size() + text.size();
    for (std::size_t i = 0; i < enumeration.size(); ++i) {
        pieces.emplace_back(i == 0 ? "Valid values are: '"sv : ", '"sv);
        pieces.emplace_back(significant_part(enumeration[i].long_name));
        pieces.emplace_back("'"sv);
        quoted += enumeration[i].long_name.size();
    }
    // With an empty enumeration the message stops right after the quoted text.
    if (!enumeration.empty()) pieces.emplace_back("."sv);

    std::string record(message_length + quoted, ' ');
    write_list(record, pieces);
    // die puts back the blank that begins every list-directed record.
    die(std::string_view(record).substr(1));
}

}  // namespace

void validate_enumeration_name_or_die(std::string_view option, std::string_view text, std::string* long_name,
                                      std::span<const EnumerationElement> enumeration) {
    if (!validate_enumeration_name(text, long_name, enumeration)) die_for_enumeration(option, text, enumeration);
}

void validate_enumeration_value_or_die(std::string_view option, std::string_view text, std::int32_t& value,
                                       std::span<const EnumerationElement> enumeration) {
    // validate_enumeration_value returns the name check's result, so this form dies for exactly
    // the texts the name form rejects.
    if (!validate_enumeration_value(text, value, enumeration)) die_for_enumeration(option, text, enumeration);
}

}  // namespace util
