#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "support/open_plot.hpp"

namespace graphics {
namespace {

using namespace testing_support;
using Lines = std::vector<std::string>;

const std::vector<double> two_points = {1.0, 2.0};

// A file of the program's run found under one of the plot's fixed names, and what the plot
// then does.
struct RunFileCase {
    std::string name;
    std::string console;      // what the layer writes on standard output
    Lines gnuplot_arguments;  // empty when gnuplot does not run
};

void PrintTo(const RunFileCase& c, std::ostream* out) { *out << c.name; }

std::string refusal(const std::string& name) {
    return "  GNUPLOT --E-: " + name + " is a file of the run, not written\n";
}

const std::string opengr_error = "  OPENGR --E-: Error opening GNUPLOT command file\n";

class RunFile : public testing::TestWithParam<RunFileCase> {};

// The run's file is noted by its full name and found under the plot's name, a hard link to it.
TEST_P(RunFile, IsLeftOutOfThePlotUnderAnyOfItsNames) {
    const PlotSandbox sandbox;
    const fs::path run_file = sandbox.directory.path() / "data.dat";
    std::ofstream(run_file) << "precious";
    fs::create_hard_link(run_file, GetParam().name);
    note_run_file(run_file.string());
    testing::internal::CaptureStdout();
    opengr("", "");
    gtitle("title", 1);
    curve(two_points, two_points, "c", 0);
    curer(two_points, two_points, two_points, -1);
    endgr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().console);
    EXPECT_EQ(file_text(run_file), "precious");
    EXPECT_EQ(file_text(GetParam().name), "precious") << "the plot's name still leads to the file";
    if (GetParam().gnuplot_arguments.empty()) {
        EXPECT_FALSE(FakeGnuplot::ran());
    } else {
        ASSERT_TRUE(FakeGnuplot::ran());
        EXPECT_EQ(file_lines("seen/arguments"), GetParam().gnuplot_arguments);
    }
    // Every file the plot did write is gone.
    for (const std::string& name : plot_file_names()) EXPECT_EQ(name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunFile,
    testing::Values(
        RunFileCase{"kqgnucmd.tmp", refusal("kqgnucmd.tmp") + opengr_error, {}},
        RunFileCase{"kqgnupri.tmp", refusal("kqgnupri.tmp") + opengr_error, {}},
        RunFileCase{"kqgnuplo.tmp",
                    refusal("kqgnuplo.tmp") + "  CURER  --E-: Error opening GNUPLOT command file\n" +
                        refusal("kqgnuplo.tmp") + "  CURER  --E-: Error opening GNUPLOT command file\n",
                    {}},
        RunFileCase{"kqgnu001.tmp",
                    refusal("kqgnu001.tmp") + "  CURVE  --E-: Error opening GNUPLOT data file \n",
                    {"kqgnucmd.tmp", "kqgnupri.tmp"}},
        RunFileCase{"kqgnu002.tmp",
                    refusal("kqgnu002.tmp") + "  CURER  --E-: Error opening GNUPLOT data file \n",
                    {"kqgnucmd.tmp", "kqgnupri.tmp"}},
        // gnuplot would write the printer output itself: only the screen script is run.
        RunFileCase{"gnu-capture", refusal("gnu-capture"), {"kqgnucmd.tmp"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '.' || c == '-') c = '_';
        return name;
    });

TEST(RunFile, NamedButNotYetMadeLeavesThePlotWhole) {
    // A name with no file behind it yet: the plot may use it, and leaves nothing there.
    const PlotSandbox sandbox;
    note_run_file((sandbox.directory.path() / "kqgnu001.tmp").string());
    testing::internal::CaptureStdout();
    opengr("", "");
    curve(two_points, two_points, "c", 0);
    endgr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(FakeGnuplot::ran());
    EXPECT_EQ(file_lines("seen/kqgnu001.tmp").size(), 2U);
    EXPECT_TRUE(plot_file_names().empty());
}

}  // namespace
}  // namespace graphics
