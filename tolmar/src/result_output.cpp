#include "tolmar/result_output.hpp"

#include <cerrno>
#include <cstring>

#include "tolmar/program.hpp"

namespace tolmar {

namespace {

[[noreturn]] void fail_to_write(const std::string& name, int code) {
    throw FatalError(name + ": cannot write the results: " + std::strerror(code));
}

}  // namespace

ResultOutput::ResultOutput(const std::string& file_name) : name_(file_name.empty() ? "standard output" : file_name) {
    if (file_name.empty()) return;
    replacement_ = std::make_unique<util::ReplacementFile>(file_name);
    if (const int code = replacement_->error()) {
        // The cause names the file or the folder at fault; the system's text alone would not.
        const std::string& cause = replacement_->cause();
        throw FatalError(file_name + ": " + (cause.empty() ? std::string(std::strerror(code)) : cause));
    }
}

std::FILE* ResultOutput::stream() const { return replacement_ ? replacement_->stream() : stdout; }

void ResultOutput::check_written() const {
    std::FILE* const output = stream();
    if (std::fflush(output) != 0 || std::ferror(output)) fail_to_write(name_, errno);
}

void ResultOutput::finish() {
    check_written();
    if (!replacement_) return;
    if (const int code = replacement_->commit()) fail_to_write(name_, code);
}

}  // namespace tolmar
