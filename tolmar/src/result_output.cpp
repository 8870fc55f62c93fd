#include "tolmar/result_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "tolmar/program.hpp"

namespace tolmar {

namespace {

[[noreturn]] void fail_to_write(const std::string& name, int code) {
    throw FatalError(name + ": cannot write the results: " + std::strerror(code));
}

// A result file that cannot be written. The cause names the file or the folder at fault; the
// system's text alone would not.
[[noreturn]] void refuse(const std::string& file_name, int code, const std::string& cause) {
    throw FatalError(file_name + ": " + (cause.empty() ? std::string(std::strerror(code)) : cause));
}

bool is_fifo(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// A FIFO opened for writing and closed again tells the reader at its other end, one waiting for
// a writer to come among them, that its input ended. Opened without waiting, it refuses at once
// (ENXIO) when no one reads it. Nothing else is opened: a device may act on an opening.
void tell_the_reader_the_input_ended(const std::string& name) {
    if (!is_fifo(name)) return;
    const int fifo = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fifo >= 0) ::close(fifo);
}

}  // namespace

// The records written for a FIFO before the run is known to give a table.
struct ResultOutput::HeldRecords {
    char* data = nullptr;
    std::size_t size = 0;
    util::OwnedStream stream{::open_memstream(&data, &size)};
    // The stream goes first: closing it writes the final address and size.
    ~HeldRecords() {
        stream.reset();
        std::free(data);
    }
};

ResultOutput::ResultOutput(const std::string& file_name)
    : file_name_(file_name), name_(file_name.empty() ? "standard output" : file_name) {
    if (file_name.empty()) return;
    const util::OutputTarget target = util::examine_output(file_name);
    if (target.error != 0) refuse(file_name, target.error, target.cause);
    // Only a FIFO waits for its reader when it is opened: every other place is opened now, a
    // device (a terminal) taking the header first, as the records come.
    if (target.route != util::OutputRoute::device || !is_fifo(file_name)) {
        open_result_file(std::make_unique<util::ReplacementFile>(file_name, target));
        return;
    }
    errno = 0;
    held_ = std::make_unique<HeldRecords>();
    if (!held_->stream) fail_to_write(name_, errno != 0 ? errno : ENOMEM);
}

ResultOutput::~ResultOutput() {
    if (held_) tell_the_reader_the_input_ended(file_name_);
}

void ResultOutput::open_result_file(std::unique_ptr<util::ReplacementFile> file) {
    replacement_ = std::move(file);
    if (const int code = replacement_->error()) refuse(file_name_, code, replacement_->cause());
}

std::FILE* ResultOutput::stream() const {
    if (held_) return held_->stream.get();
    return replacement_ ? replacement_->stream() : stdout;
}

void ResultOutput::check_written() const {
    std::FILE* const output = stream();
    if (std::fflush(output) != 0 || std::ferror(output)) fail_to_write(name_, errno);
}

void ResultOutput::release() {
    if (!held_) return;
    // Flushed, the memory stream gives the held records their final address and size.
    check_written();
    // Opening a FIFO waits for its reader; the name is examined again, as time has passed.
    open_result_file(std::make_unique<util::ReplacementFile>(file_name_));
    const std::unique_ptr<HeldRecords> held = std::move(held_);
    if (held->size > 0) std::fwrite(held->data, 1, held->size, stream());
    check_written();
}

void ResultOutput::finish() {
    release();
    check_written();
    if (!replacement_) return;
    if (const int code = replacement_->commit()) fail_to_write(name_, code);
}

}  // namespace tolmar
