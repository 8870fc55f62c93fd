/*
 * Reads formatted input. parse_format turns the format list into items, and walk_format drives
 * RecordReader, which takes each value's field column by column from records that a RecordSource
 * supplies. The first record is read before the walk starts, and a slash fetches the next one.
 * Each data item fills the next variable in order after checking that the variable's kind fits the
 * descriptor. The read_record overloads differ only in the source: a channel, or a text in memory
 * that serves one record.
 */
#include <algorithm>
#include <type_traits>

#include "field_input.hpp"
#include "format_walk.hpp"
#include "record_io.hpp"
#include "record_status.hpp"
#include "util/record.hpp"

namespace util {

namespace {

class RecordReader final : public FormatVisitor {
public:
    RecordReader(RecordSource& source, std::span<const InRef> variables)
        : source_(source), variables_(variables) {}

    bool values_left() const override { return next_ < variables_.size(); }

    int data_field(const FormatItem& item) override {
        // The counter moves before the read, so messages number items from 1 while the index is
        // number - 1.
        const std::size_t number = ++next_;
        return std::visit([&](auto* variable) { return read_field(item, number, *variable); },
                          variables_[number - 1]);
    }

    int control(const FormatItem& item) override {
        switch (item.kind) {
            case Descriptor::skip: position_ += static_cast<std::size_t>(item.width); return 0;
            // T columns are 1-based and position_ is 0-based, so T1 goes back to the record's
            // start.
            case Descriptor::tab: position_ = static_cast<std::size_t>(item.width - 1); return 0;
            case Descriptor::slash: return next_record();
            case Descriptor::literal:
                return record_status::fail(record_status::bad_format,
                                           "A format list with a literal cannot be used for input");
            default: return 0;  // "$" and BN; blanks are ignored in any case
        }
    }

    int next_record() override {
        // Every new record starts again at column 0.
        position_ = 0;
        return source_.next_record(record_);
    }

private:
    RecordSource& source_;
    std::span<const InRef> variables_;
    std::size_t next_ = 0;
    std::string record_;
    std::size_t position_ = 0;

    // The next `width` characters of the record; positions beyond its end count as blanks.
    std::string take(std::size_t width) {
        std::string field(width, ' ');
        if (position_ < record_.size()) {
            // Copies only what the record holds; e.g. a 10-character record, position 8, width 5
            // gives the last two characters and three blanks.
            record_.copy(field.data(), std::min(width, record_.size() - position_), position_);
        }
        // The position moves by the full width even past the end, so any later field reads only
        // blanks.
        position_ += width;
        return field;
    }

    static int bad_field(const char* what, std::size_t number, const FormatItem& item) {
        return record_status::fail(record_status::bad_value,
                                   std::string("Bad ") + what + " in item " +
                                       std::to_string(number) + " of formatted input (" +
                                       describe(item) + ")");
    }

    static int wrong_kind(std::size_t number, const FormatItem& item) {
        return record_status::fail(record_status::wrong_kind,
                                   "Item " + std::to_string(number) +
                                       " of formatted input does not fit descriptor " +
                                       describe(item));
    }

    template <typename T>
    int read_field(const FormatItem& item, std::size_t number, T& variable) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (item.kind != Descriptor::text) return wrong_kind(number, item);
            // Without a width, an A descriptor reads as many characters as the string variable
            // already holds.
            const std::size_t width =
                item.has_width ? static_cast<std::size_t>(item.width) : variable.size();
            read_text_field(take(width), variable);
            return 0;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            // A zero width counts as a descriptor mismatch and is not read as an empty field.
            if (item.kind != Descriptor::integer || item.width == 0)
                return wrong_kind(number, item);
            if (!read_integer_field(take(static_cast<std::size_t>(item.width)), variable)) {
                return bad_field("integer", number, item);
            }
            return 0;
        } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
            const bool real_descriptor = item.kind == Descriptor::fixed ||
                                         item.kind == Descriptor::exponent ||
                                         item.kind == Descriptor::general;
            if (!real_descriptor || item.width == 0) return wrong_kind(number, item);
            if (!read_real_field(take(static_cast<std::size_t>(item.width)), item.digits,
                                 variable)) {
                return bad_field("real number", number, item);
            }
            return 0;
        } else {
            return wrong_kind(number, item);  // logical values have no descriptor
        }
    }
};

int read_formatted(RecordSource& source, std::string_view format,
                   std::span<const InRef> variables) {
    std::string error;
    const auto list = parse_format(format, error);
    if (!list) return record_status::fail(record_status::bad_format, error);
    RecordReader reader(source, variables);
    // A failed first read, such as end of input on an empty channel, ends the call before any
    // field is read.
    if (const int status = reader.next_record()) return status;
    return walk_format(*list, reader);
}

}  // namespace

int read_record(int channel, std::string_view format, std::span<const InRef> variables) {
    ChannelSource source(channel);
    return read_formatted(source, format, variables);
}

int read_record(int channel, std::string_view format, std::initializer_list<InRef> variables) {
    return read_record(channel, format,
                       std::span<const InRef>(variables.begin(), variables.size()));
}

int read_record(std::string_view text, std::string_view format, std::span<const InRef> variables) {
    TextSource source(text);
    return read_formatted(source, format, variables);
}

int read_record(std::string_view text, std::string_view format,
                std::initializer_list<InRef> variables) {
    return read_record(text, format, std::span<const InRef>(variables.begin(), variables.size()));
}

// Returns the channel's next line whole, with no format list applied.
int read_whole_record(int channel, std::string& record) {
    ChannelSource source(channel);
    return source.next_record(record);
}

}  // namespace util
