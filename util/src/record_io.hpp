#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where records go to and come from: a numbered channel or a fixed-length text in memory,
// which holds exactly one record of its own length.

namespace util {

// Longest record the writers build; a position or field beyond it is an error condition
// rather than an allocation of any size a mistyped format list asks for.
inline constexpr std::size_t max_record_length = std::size_t{1} << 20;

// The record being built: characters go to the current position, which "X" and "T" move.
// Moving past the end adds nothing until a character is written there.
class OutputRecord {
public:
    int put(std::string_view characters);
    int skip(std::size_t count);
    int move_to(std::size_t column);  // 0-based
    const std::string& text() const { return text_; }
    void clear();

private:
    std::string text_;
    std::size_t position_ = 0;
};

class RecordSink {
public:
    virtual ~RecordSink() = default;
    // Hands over one record; `ended` false leaves it open, so that the next output goes on
    // in the same line.
    virtual int put_record(std::string_view record, bool ended) = 0;
};

class ChannelSink final : public RecordSink {
public:
    explicit ChannelSink(int channel) : channel_(channel) {}
    int put_record(std::string_view record, bool ended) override;

private:
    int channel_;
};

// Fills the text from the left and pads it with blanks; a longer record or a second
// record is an error condition.
class TextSink final : public RecordSink {
public:
    explicit TextSink(std::string& text) : text_(text) {}
    int put_record(std::string_view record, bool ended) override;

private:
    std::string& text_;
    bool used_ = false;
};

class RecordSource {
public:
    virtual ~RecordSource() = default;
    // The next record: 0, an end condition at the end of the input, or an error condition.
    virtual int next_record(std::string& record) = 0;
};

class ChannelSource final : public RecordSource {
public:
    explicit ChannelSource(int channel) : channel_(channel) {}
    int next_record(std::string& record) override;

private:
    int channel_;
};

class TextSource final : public RecordSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    int next_record(std::string& record) override;

private:
    std::string_view text_;
    bool used_ = false;
};

}  // namespace util
