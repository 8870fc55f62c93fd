#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/mutation.hpp"
#include "vistrel_plot.hpp"

// A bounded mutation loop over the plotter's reading of curve files and its gnuplot script:
// whatever a damaged curve file's title line holds, the script keeps its lines, and each text
// comes out as a string expression that gnuplot reads back as the text itself, with nothing
// left outside a single-quoted piece but the joining quote literal. The number of files is
// 2000, or SAS_FUZZ_EXECUTIONS for a longer run under the sanitizers:
//   SAS_FUZZ_EXECUTIONS=100000 build-sanitize/tests/outplot_tests --gtest_filter='VistrelScriptFuzz.*'

namespace {

const std::string seed_file =
    " Jexp from \"it's `x`.out\" for run #  1\n"
    "     0.10000E-01    0.90000E+02    0.10000E+01\n"
    "     0.20000E-01    0.80000E+02    0.20000E+01\n";

const std::vector<std::string>& pieces() {
    static const std::vector<std::string> list = {"'", "''", "\"", "`", "\\", "@", "$", "\n", "\r", "\t",
                                                  ";", "<", "|", "'.\"'\".'", "EOD", "1e308", "nan", " "};
    return list;
}

// Reads a string expression the way gnuplot's scanner does: a single-quoted piece ends at the
// next quote, and pieces may be joined by ."'". The text, or nullopt when anything else is
// found or something is left over.
std::optional<std::string> read_back(std::string_view expression) {
    const std::string_view joint = ".\"'\".";
    std::string text;
    std::size_t at = 0;
    for (;;) {
        if (at >= expression.size() || expression[at] != '\'') return std::nullopt;
        const std::size_t end = expression.find('\'', at + 1);
        if (end == std::string_view::npos) return std::nullopt;
        text += expression.substr(at + 1, end - at - 1);
        at = end + 1;
        if (at == expression.size()) return text;
        if (expression.substr(at, joint.size()) != joint) return std::nullopt;
        text += '\'';
        at += joint.size();
    }
}

std::string blanked(std::string text) {
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, ' ');
    return text;
}

TEST(VistrelScriptFuzz, TitlesStayInsideTheirStrings) {
    test_support::Mutator mutator(20261214, pieces());
    const long executions = test_support::fuzz_executions(2000);
    for (long i = 0; i < executions; ++i) {
        const std::string file = mutator.mutated(seed_file);
        const vistrel::Curve curve = vistrel::parse_curve(file);
        const std::optional<std::string> title = read_back(vistrel::gnuplot_string(curve.title));
        ASSERT_TRUE(title.has_value()) << testing::PrintToString(file);
        ASSERT_EQ(*title, blanked(curve.title)) << testing::PrintToString(file);

        vistrel::PlotOptions options;
        options.x_title = curve.title;
        const std::vector<vistrel::Curve> curves{curve};
        const std::string script = vistrel::plot_script(options, curves);
        // terminal, two labels, the data block with its end mark, and the plot command
        const std::size_t lines = 5 + curve.rows.size() + (curve.rows.empty() ? 0 : 1);
        ASSERT_EQ(static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n')), lines)
            << testing::PrintToString(file);
    }
}

}  // namespace
