/*
 * Maps integer channel numbers to C streams: the three console channels resolve to stdin, stdout
 * and stderr, and every other channel is looked up in a process-wide map of open files.
 * open_channel and open_channel_on_stream add entries, first closing whatever the channel held,
 * and close_channel and commit_channel remove them. Each read, write, record end or flush resolves
 * its stream anew through input_stream or output_stream. Those refuse a write-opened channel for
 * reading and a read-opened one for writing. Failures come back as errno codes, and 0 means
 * success.
 */
#include "util/channels.hpp"

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "channel_io.hpp"

namespace util {

namespace {

// A file open on a channel: a stream of its own, or the new file of a replacement.
struct OpenFile {
    // Stays null for a replacement, whose stream belongs to the ReplacementFile instead.
    OwnedStream own;
    std::unique_ptr<ReplacementFile> replacement;
    OpenMode mode;

    std::FILE* stream() const { return replacement ? replacement->stream() : own.get(); }
};

// The files opened on channels; destroyed (and so flushed and closed) at the end of the process.
std::map<int, OpenFile>& open_files() {
    static std::map<int, OpenFile> files;
    return files;
}

bool is_console(int channel) {
    return channel == console_input || channel == console_output || channel == standard_error;
}

const char* fopen_mode(OpenMode mode) {
    switch (mode) {
        case OpenMode::read: return "rb";
        case OpenMode::write:
        case OpenMode::scratch:
        case OpenMode::replace: return "wb";
        case OpenMode::append: return "ab";
    }
    return "rb";
}

std::FILE* input_stream(int channel) {
    if (channel == console_input) {
        // A prompt written without a record end must be visible before the user answers.
        std::fflush(stdout);
        return stdin;
    }
    const auto found = open_files().find(channel);
    // Channels opened for write, append, scratch or replace give nullptr here, which the readers
    // report as failed.
    if (found == open_files().end() || found->second.mode != OpenMode::read) return nullptr;
    return found->second.stream();
}

std::FILE* output_stream(int channel) {
    if (channel == console_output) return stdout;
    if (channel == standard_error) {
        // Keeps console output and error lines in the order they were written.
        std::fflush(stdout);
        return stderr;
    }
    const auto found = open_files().find(channel);
    if (found == open_files().end() || found->second.mode == OpenMode::read) return nullptr;
    return found->second.stream();
}

// A stream call can fail without setting errno; EIO then keeps the failure from reading as 0,
// success.
int error_code() { return errno != 0 ? errno : EIO; }

}  // namespace

std::string file_name(std::string_view padded) {
    const std::size_t last = padded.find_last_not_of(' ');
    // Only trailing blanks are dropped: "  a.txt  " becomes "  a.txt".
    return last == std::string_view::npos ? std::string() : std::string(padded.substr(0, last + 1));
}

int open_channel(int channel, const std::string& path, OpenMode mode) {
    if (channel < 0) return EINVAL;
    if (is_console(channel)) return EBUSY;
    const std::string name = file_name(path);
    if (name.empty()) return ENOENT;
    // c_str() would cut a name at an embedded NUL and open a different file.
    if (name.find('\0') != std::string::npos) return EINVAL;
    // Opening a channel in use closes its file first, so a channel can move to the next file.
    close_channel(channel);
    // Cleared so that error_code reports this open's failure rather than a stale errno.
    errno = 0;
    OpenFile opened{nullptr, nullptr, mode};
    if (mode == OpenMode::replace) {
        opened.replacement = std::make_unique<ReplacementFile>(name);
        // Returning before the emplace leaves the channel closed, since close_channel already ran.
        if (const int code = opened.replacement->error(); code != 0) return code;
    } else {
        opened.own = mode == OpenMode::scratch ? open_scratch_file(name, fopen_mode(mode))
                                               : OwnedStream(std::fopen(name.c_str(), fopen_mode(mode)));
        if (!opened.own) return error_code();
    }
    open_files().emplace(channel, std::move(opened));
    return 0;
}

int open_channel_on_stream(int channel, OwnedStream stream) {
    if (channel < 0 || !stream) return EINVAL;
    if (is_console(channel)) return EBUSY;
    close_channel(channel);
    // Recorded as append, so the channel is write-only and input_stream rejects it.
    open_files().emplace(channel, OpenFile{std::move(stream), nullptr, OpenMode::append});
    return 0;
}

void close_channel(int channel) { open_files().erase(channel); }

int commit_channel(int channel) {
    const auto found = open_files().find(channel);
    // Only replacement channels commit; a plain file stays open and gets EBADF.
    if (found == open_files().end() || !found->second.replacement) return EBADF;
    const int code = found->second.replacement->commit();
    // Erased even when commit failed, so the channel is closed either way.
    open_files().erase(found);
    return code;
}

bool channel_is_open(int channel) {
    return is_console(channel) || open_files().find(channel) != open_files().end();
}

int rewind_channel(int channel) {
    const auto found = open_files().find(channel);
    // Console streams are not repositioned here: ESPIPE, while an unknown channel gives EBADF.
    if (found == open_files().end()) return is_console(channel) ? ESPIPE : EBADF;
    std::FILE* file = found->second.stream();
    errno = 0;
    if (std::fseek(file, 0, SEEK_SET) != 0) return error_code();
    // Resets the end-of-file flag, so input_ended is false again after a rewind.
    std::clearerr(file);
    return 0;
}

LineStatus read_channel_line(int channel, std::string& line) {
    std::FILE* input = input_stream(channel);
    if (input == nullptr) return LineStatus::failed;
    line.clear();
    int c = 0;
    while ((c = std::getc(input)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    // A last line without '\n' still counts as read; only an empty read at EOF is end_of_input.
    // For "ab" then EOF, the first call gives read "ab" and the next gives end_of_input.
    if (c == EOF) {
        if (std::ferror(input)) return LineStatus::failed;
        if (line.empty()) return LineStatus::end_of_input;
    }
    // Drops one carriage return so that CRLF lines read like LF lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineStatus::read;
}

bool input_ended(int channel) {
    std::FILE* input = input_stream(channel);
    // After a last line "ab" with no line end this is true; after "ab\n" it stays false until the
    // next read.
    return input != nullptr && std::feof(input) != 0;
}

std::optional<std::string> read_line(int channel) {
    std::string line;
    // End of input and a failed read both become nullopt.
    if (read_channel_line(channel, line) != LineStatus::read) return std::nullopt;
    return line;
}

int write_text(int channel, std::string_view text) {
    std::FILE* output = output_stream(channel);
    return output == nullptr ? EBADF : write_text(output, text);
}

int write_text(std::FILE* stream, std::string_view text) {
    // An empty text writes nothing and succeeds.
    if (text.empty()) return 0;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return error_code();
    return 0;
}

int end_record(int channel) {
    std::FILE* output = output_stream(channel);
    if (output == nullptr) return EBADF;
    errno = 0;
    if (std::fputc('\n', output) == EOF) return error_code();
    return 0;
}

int flush_channel(int channel) {
    std::FILE* output = output_stream(channel);
    if (output == nullptr) return EBADF;
    errno = 0;
    // ferror also catches an earlier buffered write that failed, reporting it now.
    if (std::fflush(output) != 0 || std::ferror(output)) return error_code();
    return 0;
}

}  // namespace util
