/*
 * Reads list-directed input into variables, either from a channel or from a string. read_list
 * wraps the source in a RecordSource; read_list_records then starts a ListScanner and takes one
 * entry per variable. A slash entry ends the read and leaves the remaining variables untouched, a
 * null entry skips its variable, and any other entry is converted by store according to the
 * variable's type. The first nonzero status ends the read and is returned.
 */
#include <type_traits>

#include "field_input.hpp"
#include "list_scanner.hpp"
#include "record_io.hpp"
#include "record_status.hpp"
#include "util/record.hpp"

namespace util {

namespace {

int bad_value(const std::string& message) {
    return record_status::fail(record_status::bad_value, message);
}

// Stores one value in its variable; a text goes in left-justified, cut or blank-padded to
// the variable's length.
template <typename T>
int store(const ListEntry& entry, std::size_t item, T& variable) {
    // item is 1-based and is used only in messages.
    const std::string number = std::to_string(item);
    if constexpr (std::is_same_v<T, std::string>) {
        // A variable of length 4 receives "abcd" from "abcdef" and "ab  " from "ab"; quoted and
        // unquoted entries are both accepted.
        const std::size_t length = variable.size();
        variable.assign(entry.text.substr(0, length));
        variable.resize(length, ' ');
        return 0;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        // Quoted entries are rejected for integers, logicals and reals.
        if (entry.quoted || !read_integer_value(entry.text, variable)) {
            return bad_value("Bad integer for item " + number + " in list input");
        }
        return 0;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (entry.quoted || !read_logical_value(entry.text, variable)) {
            return bad_value("Bad logical value for item " + number + " in list input");
        }
        return 0;
    } else {
        if (entry.quoted || !read_real_value(entry.text, variable)) {
            return bad_value("Bad real number in item " + number + " of list input");
        }
        return 0;
    }
}

int read_list_records(RecordSource& source, std::span<const InRef> variables) {
    ListScanner scanner(source);
    if (const int status = scanner.start()) return status;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        ListEntry entry;
        if (const int status = scanner.next(entry, i + 1)) return status;
        if (entry.kind == ListEntry::Kind::slash) return 0;
        if (entry.kind == ListEntry::Kind::null) continue;
        // Each alternative of InRef is a pointer, so it is dereferenced before store.
        const int status = std::visit(
            [&](auto* variable) { return store(entry, i + 1, *variable); }, variables[i]);
        if (status != 0) return status;
    }
    return 0;
}

}  // namespace

int read_list(int channel, std::span<const InRef> variables) {
    ChannelSource source(channel);
    return read_list_records(source, variables);
}

int read_list(int channel, std::initializer_list<InRef> variables) {
    // The span views the braced list, which lives until the call returns.
    return read_list(channel, std::span<const InRef>(variables.begin(), variables.size()));
}

int read_list(std::string_view text, std::span<const InRef> variables) {
    TextSource source(text);
    return read_list_records(source, variables);
}

int read_list(std::string_view text, std::initializer_list<InRef> variables) {
    return read_list(text, std::span<const InRef>(variables.begin(), variables.size()));
}

}  // namespace util
