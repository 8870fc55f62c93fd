/*
 * Reads runvard's command line through the util option parser, which maps each option in the table
 * and the one positional FILE to a code. get_options asks for codes until one falls outside the
 * known range, then validates each value on arrival and ends the program with a message on any
 * error. A name given with -o is checked with output_refusal there, so a run that cannot write its
 * output ends before any data are read.
 */
#include "runvard/classic_options.hpp"

#include <array>
#include <string>

#include "util/channels.hpp"
#include "util/options.hpp"
#include "util/record.hpp"
#include "util/safe_output.hpp"
#include "util/stop.hpp"
#include "util/text.hpp"
#include "util/validation.hpp"
#include "vard/platform/file_identity.hpp"

namespace runvard {

namespace {

// get_options stops at the first code outside code_file..code_version, so a new code must lie
// within that range to be seen.
constexpr std::int32_t code_file = 5;
constexpr std::int32_t code_rg = 7;
constexpr std::int32_t code_skip = 8;
constexpr std::int32_t code_output = 9;
constexpr std::int32_t code_help = 10;
constexpr std::int32_t code_version = 11;

// Each entry pairs a long and a short option name with the code that get_options switches on.
const std::array<util::optdef, 5> options{{
    {"rg", 'r', 1, code_rg},
    {"skip", 's', 1, code_skip},
    {"output", 'o', 1, code_output},
    {"help", 'h', 0, code_help},
    {"version", 'v', 0, code_version},
}};
const std::array<util::argdef, 1> arguments{{{"FILE", 1, code_file}}};

constexpr std::string_view program_name = "runvard";

void print_line(std::string_view text) { util::write_record(util::console_output, "(A)", {text}); }

// An Rg, when given, is a positive number; 0 stands for none, as the option's absence does.
void take_rg(const std::string& value, double& rg) { util::validate_finite_real_or_die("rg", value, rg, 0.0); }

// The engine writes the output file by name: neither standard output ("-") nor an empty name
// can take it.
void take_output(const std::string& value, std::string& output) {
    // The checks use the name without its padding; the stored value is padded again to
    // output.size(), which get_options has already set to output_name_length.
    const std::string_view name = util::significant_part(value);
    if (name.empty() || name == "-") util::die("error: unable to write output file: " + std::string(name));
    if (const std::optional<std::string> refusal = output_refusal(name)) util::die(*refusal);
    output = util::fixed_text(value, output.size());
}

}  // namespace

void check_command_line(int argc, const char* const* argv) {
    util::check_command_line_items(argc, argv, program_name);
}

std::optional<std::string> output_refusal(std::string_view name) {
    // A name that asks for no output file is accepted without looking at the file system.
    if (vard::names_no_output(name)) return std::nullopt;
    const util::OutputTarget target = util::examine_output(std::string(name));
    if (target.error == 0) return std::nullopt;
    return "error: unable to write output file: " + std::string(name) + ": " + target.cause;
}

ClassicOptions get_options() {
    ClassicOptions values;
    // A padded "NUL" marks that no -o was given; runvard_classic_main then derives the name from
    // the data file.
    values.output = util::fixed_text("NUL", output_name_length);
    for (;;) {
        const std::int32_t code = util::getoptions(options, arguments);
        if (code < code_file || code > code_version) break;
        const std::string& value = util::optarg();
        switch (code) {
            case code_file: util::validate_file_is_readable_or_die(value, &values.file); break;
            case code_rg: take_rg(value, values.rg); break;
            // A negative skip would address points before the first one.
            case code_skip: util::validate_integer_or_die("skip", value, values.skip, 0); break;
            case code_output: take_output(value, values.output); break;
            // usage and version never return, so these cases need no break.
            case code_help: usage();
            case code_version: version();
            default: break;
        }
    }
    return values;
}

void usage() {
    print_line("Usage: " + std::string(program_name) + " [OPTIONS] <FILE>");
    print_line("");
    print_line("Generates VARD file from a data file");
    print_line("");
    print_line("Known Options:");
    print_line("  -o, --output=<FILE>   Output filename, existing data will be overwritten");
    print_line("  -r  --rg=<Rg>         Radius of gyration");
    print_line("  -s, --skip=<#Points>  how many first data points to skip");
    print_line("  -v, --version         print version information and exit");
    print_line("  -h, --help            print this help text and exit");
    print_line("");
    print_line("Report bugs to <the issue tracker of this project (see README.md)>.");
    util::stop();
}

void version() {
    print_line(std::string(program_name) + " (r5575)");
    util::stop();
}

std::string default_output_name(std::string_view data_file) {
    const std::string_view name = util::significant_part(data_file);
    const std::size_t length = name.size();
    // For "/data/sample.dat": first = 6, end = 12, giving "sample.out". When the last four
    // characters reach back into the directory part, as in "dir/abc", the result is ".out".
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t first = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t end = length >= 4 ? length - 4 : 0;
    std::string base = end > first ? std::string(name.substr(first, end - first)) : std::string();
    return util::fixed_text(base + ".out", output_name_length);
}

}  // namespace runvard
