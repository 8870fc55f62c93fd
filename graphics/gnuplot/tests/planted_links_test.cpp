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

// A symbolic link planted under one of the plot's fixed names, and what the plot then does.
struct PlantedLink {
    std::string name;
    std::string console;     // what the layer writes on standard output
    Lines gnuplot_arguments; // empty when gnuplot does not run
};

void PrintTo(const PlantedLink& link, std::ostream* out) { *out << link.name; }

const std::string opengr_error =
    "  GNUPLOT --E-: kqgnucmd.tmp is a symbolic link, not written through\n"
    "  OPENGR --E-: Error opening GNUPLOT command file\n";

class PlotFileName : public testing::TestWithParam<PlantedLink> {};

TEST_P(PlotFileName, PlantedSymbolicLinkIsNotWrittenThrough) {
    const PlotSandbox sandbox;
    std::ofstream("victim") << "precious";
    fs::create_symlink("victim", GetParam().name);
    testing::internal::CaptureStdout();
    opengr("", "");
    gtitle("title", 1);
    curve(two_points, two_points, "c", 0);
    curer(two_points, two_points, two_points, -1);
    endgr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().console);
    EXPECT_EQ(file_text("victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(GetParam().name)) << "the link is left as it was found";
    if (GetParam().gnuplot_arguments.empty()) {
        EXPECT_FALSE(FakeGnuplot::ran());
    } else {
        ASSERT_TRUE(FakeGnuplot::ran());
        EXPECT_EQ(file_lines("seen/arguments"), GetParam().gnuplot_arguments);
    }
    // Every file the plot did write is gone; the link stays.
    for (const std::string& name : plot_file_names()) EXPECT_EQ(name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotFileName,
    testing::Values(
        PlantedLink{"kqgnucmd.tmp", opengr_error, {}},
        PlantedLink{"kqgnupri.tmp",
                    "  GNUPLOT --E-: kqgnupri.tmp is a symbolic link, not written through\n"
                    "  OPENGR --E-: Error opening GNUPLOT command file\n",
                    {}},
        PlantedLink{"kqgnuplo.tmp",
                    "  GNUPLOT --E-: kqgnuplo.tmp is a symbolic link, not written through\n"
                    "  CURER  --E-: Error opening GNUPLOT command file\n"
                    "  GNUPLOT --E-: kqgnuplo.tmp is a symbolic link, not written through\n"
                    "  CURER  --E-: Error opening GNUPLOT command file\n",
                    {}},
        PlantedLink{"kqgnu001.tmp",
                    "  GNUPLOT --E-: kqgnu001.tmp is a symbolic link, not written through\n"
                    "  CURVE  --E-: Error opening GNUPLOT data file \n",
                    {"kqgnucmd.tmp", "kqgnupri.tmp"}},
        PlantedLink{"kqgnu002.tmp",
                    "  GNUPLOT --E-: kqgnu002.tmp is a symbolic link, not written through\n"
                    "  CURER  --E-: Error opening GNUPLOT data file \n",
                    {"kqgnucmd.tmp", "kqgnupri.tmp"}},
        // gnuplot writes the printer output itself: only the screen script is run.
        PlantedLink{"gnu-capture",
                    "  GNUPLOT --E-: gnu-capture is a symbolic link, not written through\n",
                    {"kqgnucmd.tmp"}}),
    [](const auto& info) {
        std::string name = info.param.name;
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

}  // namespace
}  // namespace graphics
