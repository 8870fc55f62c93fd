#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "outplot/curve_files.hpp"
#include "outplot/run_distribution.hpp"
#include "outplot/run_intensity.hpp"
#include "outplot/run_lines.hpp"
#include "outplot/run_scan.hpp"
#include "support/output_files.hpp"
#include "test_support/mutation.hpp"
#include "test_support/program_run.hpp"
#include "util/channel_numbers.hpp"

// A bounded mutation loop over outplot's scan of an engine output file: damaged files go
// through every step the program takes on them (the lines read, the run headers found, a
// run chosen, its intensity section and distribution table read, the area taken, the curve
// files written) and must give consistent curves and files, without a read outside an array
// or undefined behaviour, which the sanitizer build checks. The number of files is 2000, or
// SAS_FUZZ_EXECUTIONS for a longer run under the sanitizers:
//   SAS_FUZZ_EXECUTIONS=100000 build-sanitize/tests/outplot_tests --gtest_filter='OutputScanFuzz.*'
// The mutations follow a fixed seed, so a failure shows again with the file it prints.

namespace {

const std::vector<std::string>& seed_files() {
    static const std::vector<std::string> seeds = {
        outplot_test::two_runs,
        outplot_test::layout_five,
        // A volume distribution, commas as separators, and a run without a distribution.
        "S J EXP ERROR J REG I REG\n1,2,3,4,5\n0.5 6\nR VOLUME(R) ERROR\n0 1 0.1\n1 1 0.1\n2,0.5\n"
        "s j exp error j reg i reg\n1 2 3 4 5\n",
        // Radii after the table written with decimal commas.
        "S J EXP ERROR J REG I REG\n1 2 3 4 5\nR P(R) ERROR\n0 1 0.1\n1 1 0.1\n"
        "  Reciprocal space: Rg =   1,25  , I(0) = 0,1E+03\n  Real space: Rg =   1,5 +- 0,028\n",
    };
    return seeds;
}

const std::vector<std::string>& tokens() {
    static const std::vector<std::string> list = {
        "S J EXP ERROR J REG I REG\n", "R P(R) ERROR\n", "R VOLUME(R) ERROR\n", "\n", " ", ",", "'", "\"", "=",
        "\t", "\r", "1e308", "-1e308", "1.0D+400", "0.1E-320", "nan", "inf", "2147483647", "-0", "0", "1.5",
        "Rg =", std::string(600, '7'), std::string(300, ' '), "0 0\n", "1 2 3 4 5\n", "9 9 9\n"};
    return list;
}

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class OutputScanFuzz : public testing::Test {
protected:
    test_support::TempFolder folder_{"outplot_scan_fuzz"};
    std::string input_ = folder_.file("input.out");
    outplot::CurveFileNames names_{folder_.file("jexp.dat"), folder_.file("jreg.dat"), folder_.file("ireg.dat"),
                                   folder_.file("pr.dat"), folder_.file("prn.dat")};

    // One run of the file as the program shows it; the curve files hold one row per point.
    void check_run(const std::vector<std::string>& lines, const std::vector<int>& headers, int run) {
        ASSERT_GE(run, 1);
        ASSERT_LE(static_cast<std::size_t>(run), headers.size());
        const outplot::IntensitySection section =
            outplot::read_intensity_section(lines, headers[static_cast<std::size_t>(run - 1)]);
        const outplot::IntensityCurves& curves = section.curves;
        ASSERT_EQ(curves.s.size(), curves.i_reg.size());
        ASSERT_EQ(curves.s_exp.size(), curves.j_exp.size());
        ASSERT_EQ(curves.s_exp.size(), curves.error.size());
        ASSERT_EQ(curves.s_exp.size(), curves.j_reg.size());
        ASSERT_LE(curves.s_exp.size(), curves.s.size());
        ASSERT_LE(section.table_start, lines.size());

        for (const std::string& name : names_.all()) std::filesystem::remove(name);
        const outplot::CurveSource source{input_, run};
        ASSERT_TRUE(outplot::write_intensity_files(names_, source, curves));
        ASSERT_EQ(line_count(test_support::read_file(names_.jexp)), curves.s_exp.size() + 1);
        ASSERT_EQ(line_count(test_support::read_file(names_.ireg)), curves.s.size() + 1);
        if (section.distribution == outplot::DistributionKind::none) return;

        const outplot::DistributionTable table =
            outplot::read_distribution_table(lines, section.table_start, section.last_word_count);
        ASSERT_EQ(table.r.size(), table.value.size());
        ASSERT_EQ(table.r.size(), table.error.size());
        ASSERT_TRUE(table.columns == 2 || table.columns == 3);
        if (const std::optional<double> area = outplot::distribution_area(table)) {
            ASSERT_TRUE(std::isfinite(*area) && *area != 0.0);
        }
        ASSERT_TRUE(outplot::write_distribution_files(names_, source, table));
        ASSERT_EQ(line_count(test_support::read_file(names_.pr)), table.r.size() + 1);
    }
};

TEST_F(OutputScanFuzz, DamagedOutputFilesGiveConsistentCurvesAndFiles) {
    const long executions = test_support::fuzz_executions(2000);
    // Replaced characters are those of the file's numbers, separators and column titles.
    test_support::Mutator mutator(20240613u, tokens());
    mutator.replacing_from("0123456789-+.eEdD,=' \n\tSRJP()x");
    long runs_shown = 0;
    long refused = 0;
    for (long k = 0; k < executions; ++k) {
        const std::string& seed = seed_files()[static_cast<std::size_t>(k) % seed_files().size()];
        const std::string content = mutator.mutated(seed);
        std::filesystem::remove(input_);
        test_support::write_file(input_, content);
        int open_error = 0;
        const std::optional<std::vector<std::string>> lines =
            outplot::read_output_file(input_, util::outplot_channels::input, open_error);
        ASSERT_TRUE(lines.has_value()) << open_error;
        for (const std::string& line : *lines) ASSERT_LE(line.size(), outplot::line_buffer_length);

        const std::vector<int> headers = outplot::find_run_headers(*lines);
        if (headers.empty()) {
            ++refused;
            continue;
        }
        const int runs = static_cast<int>(headers.size());
        // The last run, as without options, and one chosen by a run-number option.
        const std::string option = std::to_string(static_cast<int>(k % 5) - 1);
        for (const int run : {runs, outplot::run_from_options(std::vector<std::string>{option}, runs)}) {
            check_run(*lines, headers, run);
            ++runs_shown;
        }
        if (HasFailure()) {
            ADD_FAILURE() << "execution " << k << ", file:\n" << content;
            return;
        }
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("runs_shown", std::to_string(runs_shown));
    RecordProperty("not_an_output_file", std::to_string(refused));
    EXPECT_GT(runs_shown, executions);
    EXPECT_GT(refused, 0);
}

}  // namespace
