/*
 * Looks up enumeration elements by name and by value, matching a text against both the short and
 * the long name of each element after trimming and case folding. validate_enumeration_name goes
 * from text to value and back to the long name, so a match on the short name still hands out the
 * padded long name; validate_enumeration_value then looks that long name up once more to get the
 * value.
 */
#include "util/text.hpp"
#include "util/validation.hpp"

namespace util {

namespace {

// Each side of every comparison passes through this function, so names match whatever their case.
std::string significant_upper(std::string_view text) {
    std::string upper(significant_part(text));
    r02case(upper, 1);
    return upper;
}

}  // namespace

std::int32_t enumeration_value(std::span<const EnumerationElement> enumeration, std::string_view name) {
    // A blank short or long name means the element has none; it must not match a blank text.
    const std::string wanted = significant_upper(name);
    if (wanted.empty()) return no_such_name;
    for (const EnumerationElement& element : enumeration) {
        if (significant_upper(element.short_name) == wanted || significant_upper(element.long_name) == wanted) {
            return element.value;
        }
    }
    return no_such_name;
}

std::string enumeration_name(std::span<const EnumerationElement> enumeration, std::int32_t value) {
    for (const EnumerationElement& element : enumeration) {
        if (element.value == value) return fixed_text(element.long_name, enumeration_long_name_length);
    }
    return std::string(enumeration_long_name_length, ' ');
}

bool validate_enumeration_name(std::string_view text, std::string* long_name,
                               std::span<const EnumerationElement> enumeration) {
    // An unknown or blank text gives no_such_name; when no element carries that value, the blank
    // name that comes back makes r02len 0 and the result false.
    const std::string found = enumeration_name(enumeration, enumeration_value(enumeration, text));
    if (long_name != nullptr) *long_name = fixed_text(found, long_name->size());
    return r02len(found) > 0;
}

bool validate_enumeration_value(std::string_view text, std::int32_t& value,
                                std::span<const EnumerationElement> enumeration) {
    std::string found(enumeration_long_name_length, ' ');
    const bool named = validate_enumeration_name(text, &found, enumeration);
    value = enumeration_value(enumeration, found);
    return named;
}

}  // namespace util
