#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "tolmar/command_line.hpp"
#include "tolmar/file_identity.hpp"
#include "tolmar/program.hpp"

namespace tolmar {

namespace {

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileClose>;

// The result file, created or emptied; none for an empty name (standard output).
OwnedFile open_result_file(const std::string& name, const std::vector<std::string>& data_files) {
    if (name.empty()) return nullptr;
    if (is_one_of_the_data_files(name, data_files))
        fatal_error(name + ": the output file is one of the data files; it would be emptied before it is read.");
    OwnedFile file(std::fopen(name.c_str(), "w"));
    if (!file) fatal_error(name + ": " + std::strerror(errno));
    return file;
}

// Ends the program when a write on the result stream has failed (a full device, a closed pipe):
// results that never arrived must not end with status 0.
void check_written(std::FILE* stream, const std::string& stream_name) {
    if (std::fflush(stream) != 0 || std::ferror(stream))
        fatal_error(stream_name + ": cannot write the results: " + std::strerror(errno));
}

// Closes the result file; a failing close can still lose the last results.
void close_result_file(OwnedFile file, const std::string& name) {
    check_written(file.get(), name);
    if (std::fclose(file.release()) != 0) fatal_error(name + ": cannot write the results: " + std::strerror(errno));
}

// The line on standard error for a data file that gave no result.
std::string failure_message(int code, const std::string& name) {
    switch (code) {
    case guinier_unreadable_file: return "Could not open file '" + name + "'.";
    case guinier_no_curve: return "Could not read any valid data from '" + name + "'.";
    case guinier_too_few_points: return "Not enough valid data in '" + name + "'.";
    case guinier_broken_document: return "A line of the curve document '" + name + "' breaks its format.";
    case guinier_descending_s: return "The s values in '" + name + "' descend; they must ascend.";
    default: return "No Rg found for '" + name + "'.";
    }
}

}  // namespace

void print_result(OutputFormat format, const std::string& file_name, const GuinierResult& result,
                  std::FILE* stream) {
    if (format == OutputFormat::xml) fatal_error("XML format not supported yet.");
    std::fputs(result_text(format, file_name, result).c_str(), stream);
    std::fflush(stream);
}

int run_tolmar(int argc, char** argv) {
    const char* const program_name = argc > 0 ? argv[0] : "tolmar";
    if (argc < 2) print_usage(program_name);
    const CommandLine line = scan_arguments(std::vector<std::string>(argv + 1, argv + argc));
    if (line.action == CommandLine::Action::help) print_usage(program_name);
    if (line.action == CommandLine::Action::version) print_version();
    if (const char* fault = settings_fault(line.settings)) fatal_error(fault);

    OwnedFile result_file = open_result_file(line.output_name, line.data_files);
    std::FILE* const stream = result_file ? result_file.get() : stdout;
    const std::string stream_name = result_file ? line.output_name : "standard output";

    const auto format = choose_output_format(line.output_name, line.data_files.size(), line.format_name);
    if (!format) fatal_error("unknown output format.");
    if (const char* header = header_line(*format)) {
        std::fprintf(stream, "%s\n", header);
        check_written(stream, stream_name);
    }

    int status = 0;
    GuinierResult result;
    for (const std::string& name : line.data_files) {
        const Settings& s = line.settings;
        const int code = guinier_estimate_file(name, s.min_interval, s.sminrg_limit, s.smaxrg_limit, result);
        if (code == guinier_found) {
            print_result(*format, name, result, stream);
            check_written(stream, stream_name);
        } else {
            std::fprintf(stderr, "%s\n", failure_message(code, name).c_str());
            status = 1;
        }
    }
    if (result_file) close_result_file(std::move(result_file), stream_name);
    else check_written(stream, stream_name);
    return status;
}

}  // namespace tolmar
