#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "test_support/golden_file.hpp"
#include "test_support/program_run.hpp"
#include "test_support/text_shape.hpp"

// VARD's output file, number for number, on three measured-looking curves: a sphere and two
// curves of other shapes shipped in examples/, one whole job each with the ALPHA search, the
// final results and the Monte-Carlo error estimate. The expected files were written by the
// program as it was before its speed work, built with the same fixed clock (the clock seeds
// the error estimate); only the banner's date line is left out of the comparison.
// scripts/renew-golden.sh renews the expected files after a deliberate change of the numbers.

namespace {

using test_support::expected_golden;
using test_support::read_file;
using test_support::run_program;
using test_support::TempFolder;
using test_support::write_file;

struct GoldenCase {
    const char* curve;  // examples/<curve>/<curve>.dat
    const char* rmax;
};

void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.curve << ", RMAX " << golden.rmax; }

const GoldenCase golden_cases[] = {{"sphere", "100"}, {"ellipsoid", "110"}, {"dumbbell", "100"}};

std::string configuration(const GoldenCase& golden) {
    const std::string curve = std::string(golden.curve) + ".dat";
    std::ostringstream text;
    text << "Golden output: one job with the error estimate\n";
    const std::pair<const char*, std::string> settings[] = {
        {"PRINTER", "postscr"}, {"EXPERT", "none"},     {"INPUT1", curve}, {"INPUT2", "none"}, {"NSKIP1", "0"},
        {"NSKIP2", "0"},        {"OUTPUT", "vard.out"}, {"ISCALE", "1"},   {"DEVIAT", "0.0"},  {"LKERN", "No"},
        {"JOBTYP", "0"},        {"RMAX", golden.rmax},  {"LZRMIN", "Yes"}, {"LZRMAX", "Yes"},  {"KERNEL", "kern.bin"},
        {"IDET", "0"},          {"NREAL", "0"},         {"ALPHA", "2.0"},  {"PLOINP", "No"},   {"PLOALPH", "No"},
        {"PLORES", "No"},       {"EVAERR", "Yes"},      {"PLOERR", "No"},  {"NEXTJOB", "No"},
    };
    for (const auto& [keyword, value] : settings)
        text << keyword << std::string(9 - std::string(keyword).size(), ' ') << "[ " << value << " ]\n";
    return text.str();
}

// Whether a line is the banner's date line: "DD-Mon-YYYY   HH:MM:SS" after blanks.
bool is_date_line(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string_view::npos && test_support::has_shape(line.substr(first), "99-Aaa-9999   99:99:99");
}

// The text with its date lines replaced by "<date>".
std::string without_date_lines(const std::string& text) {
    std::istringstream lines(text);
    std::string result;
    for (std::string line; std::getline(lines, line);) result += (is_date_line(line) ? "<date>" : line) + "\n";
    return result;
}

class VardGoldenOutput : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(VardGoldenOutput, OutputFileIsUnchanged) {
    const GoldenCase& golden = GetParam();
    const std::string curve = std::string(golden.curve) + ".dat";
    const TempFolder folder("vard_golden");
    write_file(folder.file(curve), read_file(std::string(EXAMPLES_DIR) + "/" + golden.curve + "/" + curve));
    write_file(folder.file("vard.cfg"), configuration(golden));
    const auto run = run_program(PINNED_VARD_PROGRAM, folder.path(), {"VARD"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = read_file(folder.file("vard.out"));
    const std::string expected = expected_golden(std::string(GOLDEN_DIR) + "/" + golden.curve + ".vard.out", written);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(without_date_lines(written), without_date_lines(expected));
}

INSTANTIATE_TEST_SUITE_P(ShippedCurves, VardGoldenOutput, ::testing::ValuesIn(golden_cases),
                         [](const auto& info) { return std::string(info.param.curve); });

}  // namespace
