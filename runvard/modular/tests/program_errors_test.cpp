// The modular runvard's command line: every refusal with its line on standard error and its
// exit status, and the help and version texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/program_run.hpp"
#include "test_support/sphere_curve.hpp"

namespace runvard_modular_test {
namespace {

using test_support::TempFolder;

// The help text that -h, --help and /help must print on standard output with status 0; it is
// compared byte for byte, blank after "(required)" included, so any change to the program's help
// text has to be made here as well.
const std::string usage_text =
    "Usage: runvard [OPTIONS] <FILE>\n"
    "\n"
    "Generates VARD file from a data file\n"
    "\n"
    "Known Options:\n"
    "  -o, --output=<FILE>   output filename, if not specified, the result\n"
    "                        is printed to stdout\n"
    "  -r  --rg=<Rg>         radius of gyration of input file (required) \n"
    "      --first=<N>       first point of the data file (default: 1)\n"
    "      --shannon=<N>     number of Shannon Channels (default: 8)\n"
    "  -v, --version         print version information and exit\n"
    "  -h, --help            print this help text and exit\n"
    "\n"
    "Report bugs to <the issue tracker of this project (see README.md)>.\n";

// The exact text -v and --version must print; it is compared whole, so it has to follow the
// program's version line exactly.
const std::string version_text = "runvard 5.0 (r4556)\n";

// One command line and all it must produce: the exact standard output, standard error and exit
// status of the run.
struct CommandCase {
    const char* name;
    // The words after the program name; names such as d.dat mean the file the test writes into its
    // temporary folder, and missing.dat is never written there.
    std::vector<std::string> words;
    std::string out;
    // Compared in full, so the blank before "error:" and the closing line end belong to each
    // expected line.
    std::string err;
    // Exit status: 0 for help and version, 1 for every refusal listed below.
    int status;
};

// Googletest calls this to show a parameter, so a failing case is shown by its name instead of a
// dump of its fields.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

// Holds no state; it only lets the test below run once for each CommandCase.
class CommandLine : public testing::TestWithParam<CommandCase> {};

// Each case gets its own folder with a readable d.dat, runs the program once and checks status,
// standard output and standard error; o.out must not exist afterwards, so no refusal may leave an
// output file, even in cases that name -o o.out, such as no_file_after_options.
TEST_P(CommandLine, EndsWithItsLineAndStatus) {
    const CommandCase& c = GetParam();
    TempFolder folder("runvard_modular");
    // A real data file, so that a refusal about the data file can come only from the name a case
    // gives, never from d.dat itself.
    test_support::write_sphere_curve(folder.file("d.dat"), 20.0, 60);
    const test_support::ProgramRun run = run_runvard(folder.path(), c.words);
    // EXPECT rather than ASSERT, so a wrong status, output and error line are all reported for one
    // run.
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    // Nothing but the data file is left behind.
    EXPECT_FALSE(test_support::file_exists(folder.file("o.out")));
}

// Each case's name becomes its test name, so names must be unique and made of letters, digits and
// underscores only. The help and version cases depend on word order: -h before "-r abc" exits with
// status 0, while "-r abc" before -h exits with status 1.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CommandLine,
    testing::Values(
        CommandCase{"no_file", {}, "", " error: required argument missing FILE\n", 1},
        CommandCase{"no_file_after_options", {"-r", "2", "-o", "o.out"}, "", " error: required argument missing FILE\n", 1},
        CommandCase{"no_rg", {"d.dat"}, "", " error: rg not specified\n", 1},
        CommandCase{"rg_zero", {"-r", "0", "d.dat"}, "", " error: expected value greater or equal 0. for option 'rg', got '0'\n", 1},
        CommandCase{"rg_negative", {"--rg=-3", "d.dat"}, "",
                    " error: expected value greater or equal 0. for option 'rg', got '-3'\n", 1},
        CommandCase{"rg_not_a_number", {"-r", "abc", "d.dat"}, "", " error: numeric value expected for option 'rg', got 'abc'\n", 1},
        CommandCase{"first_not_a_number", {"-r", "2", "--first", "1.5", "d.dat"}, "",
                    " error: integer value expected for option 'first', got '1.5'\n", 1},
        CommandCase{"first_negative", {"-r", "2", "--first=-1", "d.dat"}, "",
                    " error: expected value greater or equal 0 for option 'first', got '-1'\n", 1},
        CommandCase{"shannon_not_a_number", {"-r", "2", "--shannon", "x", "d.dat"}, "",
                    " error: integer value expected for option 'shannon', got 'x'\n", 1},
        CommandCase{"shannon_negative", {"-r", "2", "--shannon=-1", "d.dat"}, "",
                    " error: expected value greater or equal 0 for option 'shannon', got '-1'\n", 1},
        CommandCase{"unknown_option", {"-r", "2", "--skip=3", "d.dat"}, "", " getopt error: unknown option: --skip\n", 1},
        CommandCase{"unknown_letter", {"-x", "d.dat"}, "", " getopt error: unknown option: -x\n", 1},
        CommandCase{"missing_value", {"d.dat", "-r"}, "", " getopt error: option requires an argument: -r\n", 1},
        CommandCase{"missing_output_value", {"-r", "2", "d.dat", "--output"}, "",
                    " getopt error: option requires an argument: --output\n", 1},
        CommandCase{"two_files", {"-r", "2", "d.dat", "d.dat"}, "", " getopt error: too many arguments\n", 1},
        CommandCase{"unreadable_file", {"-r", "2", "missing.dat"}, "", " error: unable to read input file: missing.dat\n", 1},
        CommandCase{"unwritable_output", {"-r", "2", "d.dat", "-o", "no/such/folder/o.out"}, "",
                    " error: unable to write output file: no/such/folder/o.out: the folder \"no/such/folder\" does "
                    "not exist\n",
                    1},
        CommandCase{"output_is_the_data_file", {"-r", "2", "d.dat", "-o", "./d.dat"}, "",
                    " error: output file would overwrite the input data file: ./d.dat\n", 1},
        CommandCase{"standard_input", {"-r", "2", "-"}, "",
                    " error: the data file must be named: it is read once for every trial run, standard input only "
                    "once\n",
                    1},
        // An empty name stands for standard input as "-" does.
        CommandCase{"empty_file_name", {"-r", "2", ""}, "",
                    " error: the data file must be named: it is read once for every trial run, standard input only "
                    "once\n",
                    1},
        CommandCase{"blank_file_name", {"-r", "2", " "}, "",
                    " error: command-line item ends with a blank or a control character: ' '\n", 1},
        // Names are taken whole or refused: never cut to another file's name.
        CommandCase{"file_name_with_trailing_blank", {"-r", "2", "d.dat "}, "",
                    " error: command-line item ends with a blank or a control character: 'd.dat '\n", 1},
        CommandCase{"file_name_with_trailing_tab", {"-r", "2", "d.dat\t"}, "",
                    " error: command-line item ends with a blank or a control character: 'd.dat\t'\n", 1},
        CommandCase{"file_name_with_trailing_line_end", {"-r", "2", "d.dat\n"}, "",
                    " error: command-line item ends with a blank or a control character: 'd.dat\n'\n", 1},
        CommandCase{"output_name_with_trailing_blank", {"-r", "2", "d.dat", "-o", "o.out "}, "",
                    " error: command-line item ends with a blank or a control character: 'o.out '\n", 1},
        CommandCase{"long_file_name", {"-r", "2", std::string(252, 'd') + ".dat"}, "",
                    " error: command-line item of 256 characters is longer than the 255 that runvard takes: '" +
                        std::string(60, 'd') + "...'\n",
                    1},
        CommandCase{"long_output_name", {"-r", "2", "d.dat", "--output=" + std::string(250, 'o')}, "",
                    " error: command-line item of 259 characters is longer than the 255 that runvard takes: "
                    "'--output=" + std::string(51, 'o') + "...'\n",
                    1},
        // The output file is written by name, never to standard output, and never to a folder.
        CommandCase{"output_to_standard_output", {"-r", "2", "d.dat", "-o", "-"}, "",
                    " error: unable to write output file: - (standard output cannot take it: name a file)\n", 1},
        CommandCase{"output_is_a_folder", {"-r", "2", "d.dat", "-o", "."}, "",
                    " error: unable to write output file: . is a folder\n", 1},
        CommandCase{"output_is_a_folder_by_its_long_name", {"-r", "2", "--output=/tmp", "d.dat"}, "",
                    " error: unable to write output file: /tmp is a folder\n", 1},
        CommandCase{"rg_infinite", {"-r", "inf", "d.dat"}, "", " error: finite value expected for option 'rg', got 'inf'\n", 1},
        CommandCase{"rg_infinite_in_capitals", {"--rg=+Infinity", "d.dat"}, "",
                    " error: finite value expected for option 'rg', got '+Infinity'\n", 1},
        // Options act in order: help and version end the program before a later bad value,
        // and a bad value ends it before a later help or version.
        CommandCase{"help_before_bad_value", {"-h", "-r", "abc"}, usage_text, "", 0},
        CommandCase{"bad_value_before_help", {"-r", "abc", "-h"}, "", " error: numeric value expected for option 'rg', got 'abc'\n", 1},
        CommandCase{"version_before_bad_value", {"--version", "--first=x"}, version_text, "", 0},
        CommandCase{"bad_value_before_version", {"--first=x", "-v"}, "",
                    " error: integer value expected for option 'first', got 'x'\n", 1},
        CommandCase{"slash_help", {"/help"}, usage_text, "", 0},
        CommandCase{"version_wins_over_missing_file", {"-v"}, version_text, "", 0}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runvard_modular_test
