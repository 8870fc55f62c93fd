/*
 * Writes formatted output. walk_format drives RecordWriter over the parsed format list, and each
 * data item turns the next value into a field text that goes into an OutputRecord. A slash hands
 * the record to the sink as ended and starts an empty one. finish hands over the last record,
 * which stays open when the last item processed was "$". The write_record overloads differ only in
 * the sink: a channel, or a text in memory that takes one record.
 */
#include <optional>
#include <type_traits>

#include "field_output.hpp"
#include "format_walk.hpp"
#include "record_io.hpp"
#include "record_status.hpp"
#include "util/record.hpp"

namespace util {

namespace {

// The field of one value under its descriptor; nullopt when the kinds do not fit.
std::optional<std::string> field_text(const FormatItem& item, const OutValue& value) {
    return std::visit(
        [&item](const auto& v) -> std::optional<std::string> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
                if (item.kind != Descriptor::integer) return std::nullopt;
                // An integer descriptor without a digit count asks for at least one digit.
                return integer_field(v, item.width, item.has_digits ? item.digits : 1);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                const auto x = static_cast<double>(v);
                switch (item.kind) {
                    case Descriptor::fixed: return fixed_field(x, item.width, item.digits);
                    case Descriptor::exponent: return exponent_field(x, item.width, item.digits);
                    case Descriptor::general: return general_field(x, item.width, item.digits);
                    default: return std::nullopt;
                }
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                if (item.kind != Descriptor::text) return std::nullopt;
                // An A descriptor without a width writes the whole string, neither padded nor cut.
                return item.has_width ? text_field(v, item.width) : std::string(v);
            } else {
                return std::nullopt;  // logical values have no descriptor
            }
        },
        value);
}

class RecordWriter final : public FormatVisitor {
public:
    RecordWriter(RecordSink& sink, std::span<const OutValue> values)
        : sink_(sink), values_(values) {}

    bool values_left() const override { return next_ < values_.size(); }

    int data_field(const FormatItem& item) override {
        const std::size_t number = ++next_;
        // A data field after "$" ends the record again, so "$" counts only when it comes last.
        record_ended_ = true;
        const std::optional<std::string> field = field_text(item, values_[number - 1]);
        if (!field) {
            return record_status::fail(record_status::wrong_kind,
                                       "Item " + std::to_string(number) +
                                           " of formatted output does not fit descriptor " +
                                           describe(item));
        }
        return record_.put(*field);
    }

    int control(const FormatItem& item) override {
        // "$" keeps the record open only when it is the last item processed.
        record_ended_ = item.kind != Descriptor::dollar;
        switch (item.kind) {
            case Descriptor::literal: return record_.put(item.literal);
            case Descriptor::skip: return record_.skip(static_cast<std::size_t>(item.width));
            // T is 1-based and move_to takes the 0-based column.
            case Descriptor::tab: return record_.move_to(static_cast<std::size_t>(item.width - 1));
            case Descriptor::slash: return next_record();
            default: return 0;
        }
    }

    int next_record() override {
        const int status = sink_.put_record(record_.text(), true);
        // The record is cleared even when the sink failed; the failure goes back to walk_format.
        record_.clear();
        return status;
    }

    // Called only after a walk that returned 0; the last record is handed over even when it is
    // empty.
    int finish() { return sink_.put_record(record_.text(), record_ended_); }

private:
    RecordSink& sink_;
    std::span<const OutValue> values_;
    std::size_t next_ = 0;
    OutputRecord record_;
    bool record_ended_ = true;
};

int write_formatted(RecordSink& sink, std::string_view format, std::span<const OutValue> values) {
    std::string error;
    const auto list = parse_format(format, error);
    if (!list) return record_status::fail(record_status::bad_format, error);
    RecordWriter writer(sink, values);
    // A failing walk returns without finish, so the record being built never reaches the sink.
    if (const int status = walk_format(*list, writer)) return status;
    return writer.finish();
}

}  // namespace

int write_record(int channel, std::string_view format, std::span<const OutValue> values) {
    ChannelSink sink(channel);
    return write_formatted(sink, format, values);
}

int write_record(int channel, std::string_view format, std::initializer_list<OutValue> values) {
    return write_record(channel, format, std::span<const OutValue>(values.begin(), values.size()));
}

int write_record(std::string& text, std::string_view format, std::span<const OutValue> values) {
    TextSink sink(text);
    return write_formatted(sink, format, values);
}

int write_record(std::string& text, std::string_view format,
                 std::initializer_list<OutValue> values) {
    return write_record(text, format, std::span<const OutValue>(values.begin(), values.size()));
}

}  // namespace util
