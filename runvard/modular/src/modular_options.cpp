/*
 * Parses the command line with the util option parser into the search's fields, and refuses output
 * and data-file names before any trial runs. The option codes tie the option and FILE argument
 * tables to the cases of the get_options loop, which ends when the parser gives a code that none
 * of them matches. Rg and output names are checked as each option is taken, so a bad value ends
 * the program at once. The data/output pairing is checked later by runvard_modular_main, once both
 * names are known.
 */
#include "runvard/modular/modular_options.hpp"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/channels.hpp"
#include "util/options.hpp"
#include "util/record.hpp"
#include "util/safe_output.hpp"
#include "util/stop.hpp"
#include "util/text.hpp"
#include "util/validation.hpp"
#include "vard/platform/file_identity.hpp"
#include "vard5/constants.hpp"

namespace runvard::modular {

namespace {

// The switch in get_options maps these codes back to the search's fields; any other code the
// parser gives ends that loop.
constexpr std::int32_t code_file = 5;
constexpr std::int32_t code_rg = 7;
constexpr std::int32_t code_first = 8;
constexpr std::int32_t code_shannon = 9;
constexpr std::int32_t code_output = 10;
constexpr std::int32_t code_help = 11;
constexpr std::int32_t code_version = 12;

// Each entry gives a long name, a short letter (' ' for long-only), whether a value follows, and
// its code.
const std::array<util::optdef, 6> options{{
    {"rg", 'r', 1, code_rg},
    {"first", ' ', 1, code_first},
    {"shannon", ' ', 1, code_shannon},
    {"output", 'o', 1, code_output},
    {"help", 'h', 0, code_help},
    {"version", 'v', 0, code_version},
}};
const std::array<util::argdef, 1> arguments{{{"FILE", 1, code_file}}};

constexpr std::string_view program_name = "runvard";

void print_line(std::string_view text) { util::write_record(util::console_output, "(A)", {text}); }

// A name that stat cannot examine counts as no folder, and examine_output judges it next.
bool is_folder(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Rg must be above the engine's zero threshold, and a finite number: the scan's trial Dmax are
// multiples of it.
void take_rg(const std::string& value, double& rg) {
    // A value that is not finite, or not above the threshold, ends the program with its error
    // line.
    util::validate_finite_real_or_die("rg", value, rg, vard5::zero_threshold);
}

void take_output(const std::string& value, std::string& output) {
    // The refusal is judged on the unpadded name, but the padded value is stored, fitted to the
    // field's current length.
    if (const std::optional<std::string> refusal = output_refusal(util::significant_part(value))) util::die(*refusal);
    output = util::fixed_text(value, output.size());
}

}  // namespace

void check_command_line(int argc, const char* const* argv) {
    util::check_command_line_items(argc, argv, program_name);
}

std::optional<std::string> output_refusal(std::string_view name) {
    if (name == "-") return "error: unable to write output file: - (standard output cannot take it: name a file)";
    if (name.empty()) return std::nullopt;
    if (is_folder(std::string(name))) return "error: unable to write output file: " + std::string(name) + " is a folder";
    const util::OutputTarget target = util::examine_output(std::string(name));
    // An error of 0 from examine_output means the name can be written.
    if (target.error == 0) return std::nullopt;
    return "error: unable to write output file: " + std::string(name) + ": " + target.cause;
}

std::optional<std::string> file_pair_refusal(const std::string& data_file, const std::string& output_file) {
    // Every trial run reads the data file again, which standard input allows only once.
    if (data_file.empty() || data_file == "-") {
        return "error: the data file must be named: it is read once for every trial run, standard input only once";
    }
    // Only a named output file can clash with the data file.
    if (!output_file.empty() && vard::same_file(output_file, data_file)) {
        return "error: output file would overwrite the input data file: " + output_file;
    }
    return std::nullopt;
}

void get_options(autovard_data& search) {
    for (;;) {
        const std::int32_t code = util::getoptions(options, arguments);
        const std::string& value = util::optarg();
        switch (code) {
            // FILE is checked for reading here; whether one was named at all is left to
            // file_pair_refusal.
            case code_file: util::validate_file_is_readable_or_die(value, &search.input_file); break;
            case code_rg: take_rg(value, search.rg); break;
            case code_first: util::validate_integer_or_die("first", value, search.first, 0); break;
            case code_shannon: util::validate_integer_or_die("shannon", value, search.shannon, 0); break;
            case code_output: take_output(value, search.output_file); break;
            // usage and version never return, so these cases need no break.
            case code_help: usage();
            case code_version: version();
            // Any other code, the end of the command line included, ends the reading.
            default: return;
        }
    }
}

void usage() {
    print_line("Usage: " + std::string(program_name) + " [OPTIONS] <FILE>");
    print_line("");
    print_line("Generates VARD file from a data file");
    print_line("");
    print_line("Known Options:");
    print_line("  -o, --output=<FILE>   output filename, if not specified, the result");
    print_line("                        is printed to stdout");
    print_line("  -r  --rg=<Rg>         radius of gyration of input file (required) ");
    print_line("      --first=<N>       first point of the data file (default: 1)");
    print_line("      --shannon=<N>     number of Shannon Channels (default: 8)");
    print_line("  -v, --version         print version information and exit");
    print_line("  -h, --help            print this help text and exit");
    print_line("");
    print_line("Report bugs to <the issue tracker of this project (see README.md)>.");
    util::stop();
}

void version() {
    print_line(std::string(program_name) + " 5.0 (r4556)");
    util::stop();
}

}  // namespace runvard::modular
