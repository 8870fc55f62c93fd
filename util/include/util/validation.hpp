#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Checks of option values (texts such as optarg()): numbers within optional bounds, yes/no
// words, readable or writeable file names and names out of a fixed list. The plain forms
// return a code or a logical and print nothing; the _or_die forms end the program through
// die with an "error: ..." line when the check fails and otherwise just return.
// Trailing blanks of texts are ignored; messages quote option names and values without them.
// An optional out text (a std::string whose size is its declared length) may be nullptr.

namespace util {

// Codes of the number checks: 0 valid, 1 not readable as a number of the kind (an empty
// text, a null value such as ",5" and a "/" included), 2 not greater or equal the lower
// bound (so also a real that is not a number), 3 above the upper bound (or not a number).
// The value is set whenever the text was readable, left as it was otherwise.
std::int32_t validate_real(std::string_view text, double& value, std::optional<double> lower = std::nullopt,
                           std::optional<double> upper = std::nullopt);
void validate_real_or_die(std::string_view option, std::string_view text, double& value,
                          std::optional<double> lower = std::nullopt, std::optional<double> upper = std::nullopt);
// As validate_real_or_die with a lower bound, and the value must also be finite ("inf" is
// readable and above every bound): "error: finite value expected for option '...', got '...'".
void validate_finite_real_or_die(std::string_view option, std::string_view text, double& value, double lower);
std::int32_t validate_integer(std::string_view text, std::int32_t& value, std::optional<std::int32_t> lower = std::nullopt,
                              std::optional<std::int32_t> upper = std::nullopt);
void validate_integer_or_die(std::string_view option, std::string_view text, std::int32_t& value,
                             std::optional<std::int32_t> lower = std::nullopt,
                             std::optional<std::int32_t> upper = std::nullopt);

// 0 and the value for "f", "false", "n", "no", "t", "true", "y", "ye", "yes" in any case;
// 1 for anything else, the value left as it was.
std::int32_t validate_logical(std::string_view text, bool& value);
void validate_logical_or_die(std::string_view option, std::string_view text, bool& value);

// A blank name and "-" (the standard stream) are always accepted. On success the name is
// copied into result_name, cut or blank-padded to its size; on failure it is left alone.
bool validate_file_is_readable(std::string_view name, std::string* result_name = nullptr);
void validate_file_is_readable_or_die(std::string_view name, std::string* result_name = nullptr);
// An existing file must be writeable; a missing one is created exclusively and removed
// again to prove it can be. A file that existed before is never removed.
bool validate_file_is_writeable(std::string_view name, std::string* result_name = nullptr);
void validate_file_is_writeable_or_die(std::string_view name, std::string* result_name = nullptr);

// One member of a fixed list of names.
struct EnumerationElement {
    std::int32_t value;
    std::string short_name;  // up to 8 characters
    std::string long_name;   // up to 64 characters
};

// The value that stands for "no such name".
inline constexpr std::int32_t no_such_name = -2147483647;
// Length of the long name that enumeration_name gives.
inline constexpr std::size_t enumeration_long_name_length = 64;

// The value of the first element whose short or long name equals the name, ignoring case
// and trailing blanks; no_such_name if none. A blank name names no element.
std::int32_t enumeration_value(std::span<const EnumerationElement> enumeration, std::string_view name);
// The long name of the first element with that value, blank-padded to 64 characters;
// blanks if none.
std::string enumeration_name(std::span<const EnumerationElement> enumeration, std::int32_t value);

// True when the text names an element with a non-blank long name. The long name found
// (blanks if none) is copied into long_name, cut or blank-padded to its size.
bool validate_enumeration_name(std::string_view text, std::string* long_name,
                               std::span<const EnumerationElement> enumeration);
void validate_enumeration_name_or_die(std::string_view option, std::string_view text, std::string* long_name,
                                      std::span<const EnumerationElement> enumeration);
// As validate_enumeration_name; value is set to the element's value (no_such_name if none).
bool validate_enumeration_value(std::string_view text, std::int32_t& value,
                                std::span<const EnumerationElement> enumeration);
void validate_enumeration_value_or_die(std::string_view option, std::string_view text, std::int32_t& value,
                                       std::span<const EnumerationElement> enumeration);

}  // namespace util
