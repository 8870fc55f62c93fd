/*
 * Implements the record builder and the four record ends: a channel or a fixed-length text for
 * output, and a channel or one text for input. Every failure goes through record_status::fail,
 * which stores a message and returns the status that the caller passes on.
 */
#include "record_io.hpp"

#include <algorithm>
#include <cstring>

#include "channel_io.hpp"
#include "record_status.hpp"
#include "util/channels.hpp"

namespace util {

namespace {

int too_long() {
    return record_status::fail(
        record_status::record_overflow,
        "Record longer than " + std::to_string(max_record_length) + " characters");
}

std::string channel_name(int channel) { return "channel " + std::to_string(channel); }

}  // namespace

int OutputRecord::put(std::string_view characters) {
    // The limit is checked before anything grows, so a far tab or skip cannot allocate past
    // max_record_length.
    if (position_ + characters.size() > max_record_length) return too_long();
    // A position moved past the end is filled with blanks only now, when a character lands there.
    if (position_ > text_.size()) text_.resize(position_, ' ');
    // Overwrites what lies under the position and appends the rest; e.g. text "ABCDE", position 3,
    // put "xyz" gives "ABCxyz".
    text_.replace(position_, std::min(characters.size(), text_.size() - position_), characters);
    position_ += characters.size();
    return 0;
}

int OutputRecord::skip(std::size_t count) { return move_to(position_ + count); }

int OutputRecord::move_to(std::size_t column) {
    if (column > max_record_length) return too_long();
    position_ = column;
    return 0;
}

void OutputRecord::clear() {
    text_.clear();
    position_ = 0;
}

int ChannelSink::put_record(std::string_view record, bool ended) {
    if (!channel_is_open(channel_)) {
        return record_status::fail(record_status::channel_failure,
                                   "Cannot write: " + channel_name(channel_) + " is not open");
    }
    int code = write_text(channel_, record);
    // The record is ended only after a successful write, and only when the caller asks; the
    // failing step's code is passed to strerror.
    if (code == 0 && ended) code = end_record(channel_);
    if (code == 0) return 0;
    return record_status::fail(record_status::channel_failure,
                               "Cannot write to " + channel_name(channel_) + ": " + std::strerror(code), code);
}

int TextSink::put_record(std::string_view record, bool) {
    if (used_) {
        return record_status::fail(record_status::record_overflow,
                                   "A second record cannot be written into a text in memory");
    }
    used_ = true;
    const std::size_t length = text_.size();
    // An overlong record still fills the text with its leading part before the error is returned.
    if (record.size() > length) {
        text_.assign(record.substr(0, length));
        return record_status::fail(record_status::record_overflow,
                                   "Record of " + std::to_string(record.size()) +
                                       " characters does not fit in a text of " +
                                       std::to_string(length));
    }
    text_.assign(record);
    // Pads with blanks back to the text's original length, so the caller's text keeps its size.
    text_.resize(length, ' ');
    return 0;
}

int ChannelSource::next_record(std::string& record) {
    switch (read_channel_line(channel_, record)) {
        case LineStatus::read: return 0;
        case LineStatus::end_of_input:
            return record_status::fail(record_status::end_of_input,
                                       "End of file on " + channel_name(channel_));
        case LineStatus::failed: break;
    }
    // The message tells a closed channel apart from a failed read on an open one.
    return record_status::fail(record_status::channel_failure,
                               channel_is_open(channel_)
                                   ? "Cannot read from " + channel_name(channel_)
                                   : "Cannot read: " + channel_name(channel_) + " is not open");
}

int TextSource::next_record(std::string& record) {
    if (used_) {
        return record_status::fail(record_status::end_of_input, "End of the text in memory");
    }
    used_ = true;
    record.assign(text_);
    return 0;
}

}  // namespace util
