#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "tolmar/command_line.hpp"
#include "tolmar/file_identity.hpp"
#include "tolmar/program.hpp"
#include "tolmar/result_output.hpp"

namespace tolmar {

namespace {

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

// The estimate of one data file. Memory that runs out while the file is analysed throws
// FatalError with the file's name: such a file is no file without a result among others, and
// the files after it would be analysed short of memory too.
int estimate_file(const std::string& name, const Settings& s, GuinierResult& result) {
    try {
        return guinier_estimate_file(name, s.min_interval, s.sminrg_limit, s.smaxrg_limit, result);
    } catch (const std::bad_alloc&) {
        throw FatalError("out of memory while analysing '" + name + "'.");
    }
}

// Writes the header and one result per data file, and completes the output unless every data
// file failed; gives the exit status. Throws FatalError, which leaves a result file as it was.
// A FIFO gets the records from the first result on: a run without one writes nothing there.
int write_results(const CommandLine& line) {
    ResultOutput output(line.output_name);
    const auto format = choose_output_format(line.output_name, line.data_files.size(), line.format_name);
    if (!format) throw FatalError("unknown output format.");
    if (const char* header = header_line(*format)) {
        std::fprintf(output.stream(), "%s\n", header);
        output.check_written();
    }

    std::size_t failures = 0;
    GuinierResult result;
    for (const std::string& name : line.data_files) {
        const int code = estimate_file(name, line.settings, result);
        if (code == guinier_found) {
            print_result(*format, name, result, output.stream());
            output.release();
            output.check_written();
        } else {
            std::fprintf(stderr, "%s\n", failure_message(code, name).c_str());
            ++failures;
        }
    }
    // A run in which every data file failed has no result to put in the place of an earlier
    // result file, which stays as it was, nor any for a FIFO, which gets nothing.
    const bool found_none = !line.data_files.empty() && failures == line.data_files.size();
    if (!found_none) output.finish();
    return failures == 0 ? 0 : 1;
}

}  // namespace

void print_result(OutputFormat format, const std::string& file_name, const GuinierResult& result,
                  std::FILE* stream) {
    if (format == OutputFormat::xml) throw FatalError("XML format not supported yet.");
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
    if (!line.output_name.empty() && is_one_of_the_data_files(line.output_name, line.data_files)) {
        fatal_error(line.output_name +
                    ": the output file is one of the data files; it would be emptied before it is read.");
    }

    try {
        return write_results(line);
    } catch (const FatalError& error) {
        // The result output is gone by now: an unfinished result file has been removed.
        fatal_error(error.what());
    }
}

}  // namespace tolmar
