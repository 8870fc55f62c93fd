/*
 * Checks how curve and curer add elements to an open plot: the shared curve numbering, the style
 * word chosen from the style number and marker, and the extra lines element of curer's mode 0. It
 * also covers the rows of the data files, the skipping of elements whose files cannot be made, and
 * the limit of 999 curves per plot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "support/open_plot.hpp"

namespace graphics {
namespace {

using namespace testing_support;
using Lines = std::vector<std::string>;

const std::vector<double> two_points = {1.0, 2.0};

// The element lines in the plot file so far; they are read before endgr, which deletes the file.
Lines plot_command_so_far() { return lines_so_far(plot_channel, plot_file); }

TEST(Curves, ElementLinesNumberTheCurvesOfOnePlot) {
    const PlotSandbox sandbox;
    opengr("", "");
    // curve and curer draw from one counter, so the data files are 001 to 003; only the first line
    // starts with plot, later ones with a comma, and each ends with a continuation backslash.
    curve(two_points, two_points, "c", 0);
    curer(two_points, two_points, two_points, -1);
    curve(two_points, two_points, "c", 0);
    EXPECT_EQ(plot_command_so_far(), (Lines{"plot \"kqgnu001.tmp\" title \"001\" with lines      \\",
                                            ", \"kqgnu002.tmp\" title \"002\" with errorbars \\",
                                            ", \"kqgnu003.tmp\" title \"003\" with lines      \\"}));
    endgr();
}

TEST(Curves, NumberingStartsAgainWithEachPlot) {
    const PlotSandbox sandbox;
    opengr("", "");
    curve(two_points, two_points, "c", 0);
    curve(two_points, two_points, "c", 0);
    endgr();
    opengr("", "");
    curve(two_points, two_points, "c", 0);
    EXPECT_EQ(plot_command_so_far(), Lines{"plot \"kqgnu001.tmp\" title \"001\" with lines      \\"});
    endgr();
}

TEST(Curves, StyleFromStyleNumberAndMarker) {
    // Style 0 gives lines and a positive style linespoints, whatever the marker; a negative style
    // gives dots when the marker starts with a period and points otherwise, so " ." with its
    // leading blank gives points.
    const struct {
        int style;
        std::string marker;
        std::string word;
    } cases[] = {
        {0, "c", "lines      "},  {0, ".", "lines      "},  {1, "c", "linespoints"}, {5, ".", "linespoints"},
        {-1, "c", "points     "}, {-5, ".", "dots       "}, {-1, "", "points     "}, {-1, ".x", "dots       "},
        {-1, " .", "points     "},
    };
    for (const auto& c : cases) {
        // Each case gets its own sandbox and plot, so its curve is always 001.
        const PlotSandbox sandbox;
        opengr("", "");
        curve(two_points, two_points, c.marker, c.style);
        EXPECT_EQ(plot_command_so_far(), Lines{"plot \"kqgnu001.tmp\" title \"001\" with " + c.word + "\\"})
            << c.style << " [" << c.marker << "]";
        endgr();
    }
}

TEST(Curves, ErrorBarsWithLinesForModeZero) {
    // Mode 0 adds a second element that draws the same data file with lines and no title; modes -1
    // and 1 give only the error bars.
    const struct {
        int mode;
        Lines lines;
    } cases[] = {
        {0,
         {"plot \"kqgnu001.tmp\" title \"001\" with errorbars \\", ", \"kqgnu001.tmp\" notitle with lines \\"}},
        {-1, {"plot \"kqgnu001.tmp\" title \"001\" with errorbars \\"}},
        {1, {"plot \"kqgnu001.tmp\" title \"001\" with errorbars \\"}},
    };
    for (const auto& c : cases) {
        const PlotSandbox sandbox;
        opengr("", "");
        curer(two_points, two_points, two_points, c.mode);
        EXPECT_EQ(plot_command_so_far(), c.lines) << "mode " << c.mode;
        endgr();
    }
}

TEST(Curves, DataFilesHoldOneListDirectedRowPerPoint) {
    const PlotSandbox sandbox;
    opengr("", "");
    const std::vector<double> x = {0.1, 0.2, 0.3};
    const std::vector<double> y = {-2.0, 1.5e-5, 0.0};
    // The error array is the shortest, so curer writes two rows; the curve with empty arrays still
    // makes file 003, with no rows.
    const std::vector<double> error = {0.5, 0.25};
    curer(x, y, error, -1);
    curve(x, y, "c", 0);
    curve({}, {}, "c", 0);
    EXPECT_EQ(file_text("kqgnu001.tmp"),
              "  0.10000000000000001       -2.0000000000000000       0.50000000000000000     \n"
              "  0.20000000000000001        1.5000000000000000E-005  0.25000000000000000     \n")
        << "as many points as the shortest array holds";
    EXPECT_EQ(file_text("kqgnu002.tmp"),
              "  0.10000000000000001       -2.0000000000000000     \n"
              "  0.20000000000000001        1.5000000000000000E-005\n"
              "  0.29999999999999999        0.0000000000000000     \n");
    EXPECT_EQ(file_text("kqgnu003.tmp"), "");
    endgr();
}

TEST(Curves, UncreatableDataFileSkipsTheCurveButUsesItsNumber) {
    const PlotSandbox sandbox;
    // A directory under the first data file's name makes its creation fail; the curve still takes
    // number 001, so curer's file is 002.
    fs::create_directory("kqgnu001.tmp");
    opengr("", "");
    testing::internal::CaptureStdout();
    curve(two_points, two_points, "c", 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  CURVE  --E-: Error opening GNUPLOT data file \n");
    curer(two_points, two_points, two_points, 0);
    EXPECT_EQ(plot_command_so_far(), (Lines{"plot \"kqgnu002.tmp\" title \"002\" with errorbars \\",
                                            ", \"kqgnu002.tmp\" notitle with lines \\"}));
    endgr();
    EXPECT_EQ(plot_file_names(), Lines{"kqgnu001.tmp"}) << "the plot deletes only its own files";

    // Here the failure falls on curer, and the plot command keeps only the first curve.
    fs::remove("kqgnu001.tmp");
    fs::create_directory("kqgnu002.tmp");
    opengr("", "");
    curve(two_points, two_points, "c", 0);
    testing::internal::CaptureStdout();
    curer(two_points, two_points, two_points, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  CURER  --E-: Error opening GNUPLOT data file \n");
    EXPECT_EQ(plot_command_so_far(), Lines{"plot \"kqgnu001.tmp\" title \"001\" with lines      \\"});
    endgr();
}

TEST(Curves, UncreatablePlotFileSkipsTheElements) {
    const PlotSandbox sandbox;
    // A directory under the plot file's name: each element line fails, while its data file, such
    // as 002, is still written.
    fs::create_directory("kqgnuplo.tmp");
    opengr("", "");
    testing::internal::CaptureStdout();
    curve(two_points, two_points, "c", 0);
    curer(two_points, two_points, two_points, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  CURER  --E-: Error opening GNUPLOT command file\n"
              "  CURER  --E-: Error opening GNUPLOT command file\n");
    EXPECT_TRUE(fs::exists("kqgnu002.tmp"));
    endgr();
    EXPECT_FALSE(FakeGnuplot::ran()) << "nothing to draw";
    // The directory stays, as the plot never created it.
    EXPECT_EQ(plot_file_names(), Lines{"kqgnuplo.tmp"});
}

TEST(Curves, APlotHoldsAtMost999Curves) {
    const PlotSandbox sandbox;
    opengr("", "");
    const std::vector<double> one_point = {1.0};
    // 999 curves fill the numbers 001 to 999; the next curve and the curer after it are refused,
    // with a console line each.
    for (int i = 0; i < 999; ++i) curve(one_point, one_point, "c", 1);
    testing::internal::CaptureStdout();
    curve(one_point, one_point, "c", 1);
    curer(one_point, one_point, one_point, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  CURVE  --E-: Too many curves in one GNUPLOT plot\n"
              "  CURER  --E-: Too many curves in one GNUPLOT plot\n");
    const Lines elements = plot_command_so_far();
    ASSERT_EQ(elements.size(), 999u);
    EXPECT_EQ(elements.back(), ", \"kqgnu999.tmp\" title \"999\" with linespoints\\");
    // 999 data files plus the plot file and the two scripts.
    EXPECT_EQ(plot_file_names().size(), 999u + 3u);
    endgr();
    EXPECT_TRUE(plot_file_names().empty());
}

}  // namespace
}  // namespace graphics
