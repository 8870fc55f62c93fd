/*
 * Builds a list-directed output record and hands it to a sink. list_field formats each OutValue
 * according to its type, and write_list_record joins the fields into one record. The write_list
 * overloads choose a ChannelSink for a channel number or a TextSink for a string, and the
 * initializer-list forms forward to the span forms.
 */
#include <type_traits>

#include "field_output.hpp"
#include "record_io.hpp"
#include "util/record.hpp"

namespace util {

namespace {

std::string list_field(const OutValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Integers of 32 bits pass 11 and those of 64 bits pass 20. Any alternative not
            // matched above, such as std::string_view, becomes a std::string.
            if constexpr (std::is_same_v<T, std::int32_t>)
                return list_integer_field(v, 11);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return list_integer_field(v, 20);
            else if constexpr (std::is_same_v<T, double>)
                return list_double_field(v);
            else if constexpr (std::is_same_v<T, float>)
                return list_float_field(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "T" : "F";
            else
                return std::string(v);
        },
        value);
}

// One record: a leading blank, then the values with one blank between them, except
// between two adjacent texts, which follow each other directly.
int write_list_record(RecordSink& sink, std::span<const OutValue> values) {
    std::string record;
    bool previous_text = false;
    for (const OutValue& value : values) {
        const bool text = std::holds_alternative<std::string_view>(value);
        // The values {1, "a", "b", 2} give " 1 ab 2". The first field always gets a blank because
        // the record is still empty.
        if (record.empty() || !(text && previous_text)) record += ' ';
        record += list_field(value);
        previous_text = text;
    }
    // With no values the record put is empty.
    return sink.put_record(record, true);
}

}  // namespace

int write_list(int channel, std::span<const OutValue> values) {
    ChannelSink sink(channel);
    return write_list_record(sink, values);
}

int write_list(int channel, std::initializer_list<OutValue> values) {
    // The span views the initializer list's storage, which lives only until this call returns.
    return write_list(channel, std::span<const OutValue>(values.begin(), values.size()));
}

int write_list(std::string& text, std::span<const OutValue> values) {
    TextSink sink(text);
    return write_list_record(sink, values);
}

int write_list(std::string& text, std::initializer_list<OutValue> values) {
    return write_list(text, std::span<const OutValue>(values.begin(), values.size()));
}

}  // namespace util
