#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "test_support/golden_file.hpp"
#include "test_support/program_run.hpp"
#include "test_support/text_shape.hpp"

// The classic runvard's answer, number for number, on three measured-looking curves: a sphere and
// two curves of other shapes shipped in examples/. Its two result lines (Dmax and Total, Guinier
// and Vard Rg, printed to the last digit) and the engine output file of its final run are
// compared with what the program wrote before its speed work, built with the same fixed clock
// (the engine seeds its Monte-Carlo errors from the clock); only the banner's date line is left
// out of the comparison. scripts/renew-golden.sh renews the expected files after a deliberate
// change of the numbers.

namespace {

using test_support::expected_golden;
using test_support::read_file;
using test_support::run_program;
using test_support::TempFolder;
using test_support::write_file;

const char* const golden_curves[] = {"sphere", "ellipsoid", "dumbbell"};

// Whether a line is the batch banner's date line: "Www Mmm dd hh:mm:ss yyyy" after blanks, the
// day of the month padded with a blank.
bool is_date_line(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const std::string_view date = line.substr(first);
    return test_support::has_shape(date, "Aaa Aaa 99 99:99:99 9999") ||
           test_support::has_shape(date, "Aaa Aaa  9 99:99:99 9999");
}

// The text with its date lines replaced by "<date>".
std::string without_date_lines(const std::string& text) {
    std::istringstream lines(text);
    std::string result;
    for (std::string line; std::getline(lines, line);) result += (is_date_line(line) ? "<date>" : line) + "\n";
    return result;
}

std::string golden_file(const std::string& name, const std::string& written) {
    return expected_golden(std::string(GOLDEN_DIR) + "/" + name, written);
}

class RunvardGoldenOutput : public ::testing::TestWithParam<const char*> {};

TEST_P(RunvardGoldenOutput, ResultLinesAndOutputFileAreUnchanged) {
    const std::string name = GetParam();
    const TempFolder folder("runvard_golden");
    write_file(folder.file(name + ".dat"), read_file(std::string(EXAMPLES_DIR) + "/" + name + "/" + name + ".dat"));
    const auto run = run_program(PINNED_RUNVARD_PROGRAM, folder.path(), {"runvard", name + ".dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string written = read_file(folder.file(name + ".out"));
    const std::string expected_lines = golden_file(name + ".console", run.out);
    const std::string expected_output = golden_file(name + ".out", written);
    ASSERT_FALSE(expected_lines.empty());
    ASSERT_FALSE(expected_output.empty());
    EXPECT_EQ(run.out, expected_lines);
    EXPECT_EQ(without_date_lines(written), without_date_lines(expected_output));
}

INSTANTIATE_TEST_SUITE_P(ShippedCurves, RunvardGoldenOutput, ::testing::ValuesIn(golden_curves),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
