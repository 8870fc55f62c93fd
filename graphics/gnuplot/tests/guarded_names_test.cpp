#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/plot.hpp"
#include "support/open_plot.hpp"

// The plot's fixed names never write through a symbolic link planted under them, nor over a file
// of the program's run that one of them leads to: the layer says so and leaves that file out.

namespace graphics {
namespace {

using namespace testing_support;
using Lines = std::vector<std::string>;

const std::vector<double> two_points = {1.0, 2.0};

// One of the plot's names, what the plot says after each refusal of it, and how gnuplot runs.
struct PlotName {
    std::string name;
    Lines after_refusals;     // the caller's line after each refusal
    Lines gnuplot_arguments;  // empty when gnuplot does not run
};

void PrintTo(const PlotName& c, std::ostream* out) { *out << c.name; }

// What the name leads to: a planted link, or (a hard link to) a file of the run.
enum class Guarded { link, run_file };

std::string refusal(Guarded guarded, const std::string& name) {
    return "  GNUPLOT --E-: " + name +
           (guarded == Guarded::link ? " is a symbolic link, not written through\n" : " is a file of the run, not written\n");
}

const std::string no_command_file = "  OPENGR --E-: Error opening GNUPLOT command file\n";
const std::string no_plot_file = "  CURER  --E-: Error opening GNUPLOT command file\n";

class GuardedName : public testing::TestWithParam<std::tuple<Guarded, PlotName>> {};

TEST_P(GuardedName, IsLeftOutOfThePlotAndItsFileAsItWas) {
    const auto& [guarded, plot_name] = GetParam();
    const PlotSandbox sandbox;
    const fs::path precious = sandbox.directory.path() / "precious.dat";
    std::ofstream(precious) << "precious";
    if (guarded == Guarded::link) {
        fs::create_symlink(precious, plot_name.name);
    } else {
        fs::create_hard_link(precious, plot_name.name);
        note_run_file(precious.string());
    }
    testing::internal::CaptureStdout();
    opengr("", "");
    gtitle("title", 1);
    curve(two_points, two_points, "c", 0);
    curer(two_points, two_points, two_points, -1);
    endgr();
    std::string console;
    for (const std::string& line : plot_name.after_refusals) console += refusal(guarded, plot_name.name) + line;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), console);
    EXPECT_EQ(file_text(precious), "precious");
    EXPECT_EQ(file_text(plot_name.name), "precious") << "the plot's name still leads to the file";
    EXPECT_EQ(fs::is_symlink(plot_name.name), guarded == Guarded::link);
    if (plot_name.gnuplot_arguments.empty()) {
        EXPECT_FALSE(FakeGnuplot::ran());
    } else {
        ASSERT_TRUE(FakeGnuplot::ran());
        EXPECT_EQ(file_lines("seen/arguments"), plot_name.gnuplot_arguments);
    }
    // Every file the plot did write is gone; the guarded name stays.
    for (const std::string& name : plot_file_names()) EXPECT_EQ(name, plot_name.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedName,
    testing::Combine(
        testing::Values(Guarded::link, Guarded::run_file),
        testing::Values(PlotName{"kqgnucmd.tmp", {no_command_file}, {}}, PlotName{"kqgnupri.tmp", {no_command_file}, {}},
                        PlotName{"kqgnuplo.tmp", {no_plot_file, no_plot_file}, {}},
                        PlotName{"kqgnu001.tmp",
                                 {"  CURVE  --E-: Error opening GNUPLOT data file \n"},
                                 {"kqgnucmd.tmp", "kqgnupri.tmp"}},
                        PlotName{"kqgnu002.tmp",
                                 {"  CURER  --E-: Error opening GNUPLOT data file \n"},
                                 {"kqgnucmd.tmp", "kqgnupri.tmp"}},
                        // gnuplot writes the printer output itself: only the screen script is run.
                        PlotName{"gnu-capture", {""}, {"kqgnucmd.tmp"}})),
    [](const auto& info) {
        std::string name = (std::get<0>(info.param) == Guarded::link ? "Link_" : "RunFile_") + std::get<1>(info.param).name;
        for (char& c : name)
            if (c == '.' || c == '-') c = '_';
        return name;
    });

TEST(PlotFileName, PrinterOutputFileIsCreatedBeforeGnuplotRuns) {
    // gnuplot finds the printer output file already there as a plain file of this program, so
    // no link can be put in its place while the screen plot waits for the user.
    const PlotSandbox sandbox;
    opengr("", "");
    curve(two_points, two_points, "c", 0);
    endgr();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("gnu-capture")));
}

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
