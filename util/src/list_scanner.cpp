/*
 * Splits list-directed input records into entries. start loads the first record. Each next call
 * then skips blanks and line ends, turns a bare comma or semicolon into a null value and reports a
 * slash. Any other text goes to scan_value, which reads an optional repeat count and a plain or
 * quoted value, and sets repeats_left_ and repeated_ so the next r - 1 calls return copies without
 * reading.
 */
#include "list_scanner.hpp"

#include "record_status.hpp"

namespace util {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return is_blank(c) || c == ',' || c == ';' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int bad_entry(const std::string& what, std::size_t item) {
    return record_status::fail(record_status::bad_value,
                               what + " for item " + std::to_string(item) + " in list input");
}

}  // namespace

int ListScanner::start() {
    position_ = 0;
    return source_.next_record(record_);
}

int ListScanner::next(ListEntry& entry, std::size_t item) {
    // Pending copies come first, so "3*7" gives three value entries "7" from one scan.
    if (repeats_left_ > 0) {
        --repeats_left_;
        entry = repeated_;
        return 0;
    }
    for (;;) {
        while (position_ < record_.size() && is_blank(record_[position_])) ++position_;
        // A non-zero status from the source, such as the end of the input, ends the read and is
        // returned as it is.
        if (position_ == record_.size()) {
            // A line end separates values like a blank.
            if (const int status = source_.next_record(record_)) return status;
            position_ = 0;
            continue;
        }
        const char c = record_[position_];
        if (c == ',' || c == ';') {
            ++position_;
            // In "1,,2" the first comma only closes the value 1, and the second yields a null
            // entry; comma_expected_ stays false after a null.
            if (comma_expected_) {
                comma_expected_ = false;
                continue;
            }
            entry = ListEntry{};
            return 0;
        }
        if (c == '/') {
            // position_ is not advanced past the slash, so a later next call returns the slash
            // again.
            entry = ListEntry{ListEntry::Kind::slash, "", false};
            return 0;
        }
        return scan_value(entry, item);
    }
}

// A value, possibly with a repeat count: "v", "r*v" or "r*".
int ListScanner::scan_value(ListEntry& entry, std::size_t item) {
    std::size_t end = position_;
    while (end < record_.size() && is_digit(record_[end])) ++end;
    std::size_t repeat = 1;
    // Digits count as a repeat only when a '*' follows them, so "12" is a plain value and "3*7"
    // moves position_ to the '7'.
    if (end > position_ && end < record_.size() && record_[end] == '*') {
        const std::string count = record_.substr(position_, end - position_);
        // The limit of 9 digits keeps stoul in range; "0*5" is rejected too.
        repeat = count.size() > 9 ? 0 : std::stoul(count);  // 0 also for an absurd count
        if (repeat == 0) return bad_entry("Bad repeat count", item);
        position_ = end + 1;
    }
    comma_expected_ = true;
    entry = ListEntry{ListEntry::Kind::value, "", false};
    // next has already taken blanks, commas and slashes, so a separator here can only follow "r*".
    if (position_ == record_.size() || is_separator(record_[position_])) {
        entry.kind = ListEntry::Kind::null;  // "r*" alone: r null values
    } else if (const char quote = record_[position_]; quote == '\'' || quote == '"') {
        entry.quoted = true;
        for (++position_;; ++position_) {
            if (position_ == record_.size()) {
                return bad_entry("Text without its closing quote", item);
            }
            if (record_[position_] == quote) {
                // For example 'it''s' yields the text it's.
                if (position_ + 1 < record_.size() && record_[position_ + 1] == quote) {
                    ++position_;  // a doubled quote stands for one quote
                } else {
                    break;
                }
            }
            entry.text.push_back(record_[position_]);
        }
        ++position_;
        // For example 'ab'c is rejected, while 'ab', is accepted.
        if (position_ < record_.size() && !is_separator(record_[position_])) {
            return bad_entry("Characters after the closing quote", item);
        }
    } else {
        while (position_ < record_.size() && !is_separator(record_[position_])) {
            entry.text.push_back(record_[position_++]);
        }
    }
    // A count of 1 leaves no copies pending.
    repeats_left_ = repeat - 1;
    repeated_ = entry;
    return 0;
}

}  // namespace util
