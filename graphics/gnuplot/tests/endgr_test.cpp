/*
 * Checks what endgr does: it runs gnuplot on the two scripts, screen first, with the settings and
 * a load of the plot file, and then deletes exactly the files the plot made, whatever gnuplot's
 * outcome. The tests also cover the file modes, gnuplot's standard input and the reports for a
 * failing or missing gnuplot. They also cover the printer output list, plots with no curves and a
 * new opengr over an unfinished plot.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "support/open_plot.hpp"

namespace graphics {
namespace {

using namespace testing_support;
using Lines = std::vector<std::string>;

// Printed when gnuplot exits with a failure or cannot be started.
const std::string gnuplot_error_line =
    "  ERROR running Gnuplot. Please check that you are using the appropriate version of Gnuplot - 4.2 or later.\n";

const std::vector<double> two_points = {1.0, 2.0};

// A plot with settings and two curves.
void draw_small_plot() {
    opengr("", "");
    reglim(0.0, 0.0, 0.9, 0.9, 1, 0.0, 2.0, 0.0, 2.0);
    curve(two_points, two_points, "c", 0);
    curer(two_points, two_points, two_points, -1);
    grshow(0);
    endgr();
}

// Skips the first lines of a script, which come before the region settings.
Lines after_head(const Lines& lines, std::size_t head) { return Lines(lines.begin() + head, lines.end()); }

TEST(EndPlot, GnuplotGetsTheCompleteScriptsScreenFirst) {
    const PlotSandbox sandbox;
    draw_small_plot();
    ASSERT_TRUE(FakeGnuplot::ran());
    // The fake gnuplot keeps copies of what it was given under seen, since endgr deletes the
    // originals.
    EXPECT_EQ(file_lines("seen/arguments"), (Lines{"kqgnucmd.tmp", "kqgnupri.tmp"}));
    const Lines settings = {"set xrange [ -0.2000000E-05 :  0.2000002E+01 ]",
                            "set yrange [  0.0000000E+00 :  0.2000002E+01 ]", "set size  0.90000 ,  0.90000",
                            "set border"};
    Lines screen = settings;
    // The screen script ends by loading the plot file and pausing for the user; the printer script
    // only loads it.
    screen.insert(screen.end(), {"load \"kqgnuplo.tmp\"", "", "pause -1 \"Press CR to continue\""});
    EXPECT_EQ(after_head(file_lines("seen/kqgnucmd.tmp"), 9), screen);
    Lines printer = settings;
    printer.push_back("load \"kqgnuplo.tmp\"");
    EXPECT_EQ(after_head(file_lines("seen/kqgnupri.tmp"), 10), printer);
    // The plot file ends with an empty line after the last continued element.
    EXPECT_EQ(file_lines("seen/kqgnuplo.tmp"), (Lines{"plot \"kqgnu001.tmp\" title \"001\" with lines      \\",
                                                      ", \"kqgnu002.tmp\" title \"002\" with errorbars \\", ""}));
}

TEST(EndPlot, PlotFilesAreNotWorldWritable) {
    const PlotSandbox sandbox;
    draw_small_plot();
    const Lines modes = file_lines("seen/modes");
    EXPECT_EQ(modes, (Lines{"644 kqgnu001.tmp", "644 kqgnu002.tmp", "644 kqgnucmd.tmp", "644 kqgnuplo.tmp",
                            "644 kqgnupri.tmp"}));
}

TEST(EndPlot, GnuplotReadsAnEmptyInputWhenToldSo) {
    const PlotSandbox sandbox;
    draw_small_plot();
    EXPECT_EQ(file_lines("seen/input"), Lines{"/dev/null"});
}

TEST(EndPlot, GnuplotNeverReadsAPipedInputByDefault) {
    const PlotSandbox sandbox;
    // With terminal_or_null, gnuplot reads the terminal when one can be opened and /dev/null
    // otherwise; the test works out which one the same way.
    set_gnuplot_input(vard::ChildInput::terminal_or_null);
    draw_small_plot();
    const int terminal = ::open("/dev/tty", O_RDONLY);
    if (terminal >= 0) ::close(terminal);
    const bool has_terminal = ::isatty(STDIN_FILENO) || terminal >= 0;
    EXPECT_EQ(file_lines("seen/input"), Lines{has_terminal ? "terminal" : "/dev/null"});
}

TEST(EndPlot, CleanUpDeletesExactlyThePlotsFiles) {
    const PlotSandbox sandbox;
    // Files with names near the plot's must stay, and gnu-capture must keep its text.
    for (const char* other : {"kqgnu999.tmp", "kqgnu.dat", "kqgnuplot.cfg", "gnu-capture"}) std::ofstream(other) << "keep";
    draw_small_plot();
    EXPECT_EQ(plot_file_names(), (Lines{"kqgnu.dat", "kqgnu999.tmp", "kqgnuplot.cfg"}));
    EXPECT_EQ(file_text("gnu-capture"), "keep");
}

TEST(EndPlot, FailingGnuplotIsReportedAndTheFilesGoAllTheSame) {
    // Exit statuses 1, 3 and 255 all count as failure; the files are deleted anyway.
    for (const int status : {1, 3, 255}) {
        const PlotDirectory directory;
        const FakeGnuplot gnuplot(directory.path() / "bin", status);
        testing::internal::CaptureStdout();
        draw_small_plot();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), gnuplot_error_line) << status;
        EXPECT_TRUE(FakeGnuplot::ran());
        EXPECT_TRUE(plot_file_names().empty());
    }
}

TEST(EndPlot, MissingGnuplotIsReported) {
    const PlotDirectory directory;
    const std::string previous_path = std::getenv("PATH");
    fs::create_directory("empty");
    ::setenv("PATH", (directory.path() / "empty").c_str(), 1);
    // With an empty PATH the start fails, and the system's message comes before the error line.
    testing::internal::CaptureStdout();
    draw_small_plot();
    const std::string printed = testing::internal::GetCapturedStdout();
    ::setenv("PATH", previous_path.c_str(), 1);
    EXPECT_EQ(printed, " No such file or directory\n" + gnuplot_error_line);
    EXPECT_TRUE(plot_file_names().empty());
}

// A plot tells its printer output once gnuplot has been run on the printer script.
TEST(EndPlot, TellsThePrinterOutputOnceGnuplotWasRunToWriteIt) {
    {
        // printer_outputs_written may already hold names, so only growth from this point is
        // checked.
        const PlotSandbox sandbox;
        const Lines before = printer_outputs_written();
        // No curve: gnuplot does not run.
        opengr("", "");
        grshow(0);
        endgr();
        EXPECT_EQ(printer_outputs_written(), before);
        // A link at the name: gnuplot runs the screen script only.
        fs::create_symlink("elsewhere", "gnu-capture");
        testing::internal::CaptureStdout();
        draw_small_plot();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(printer_outputs_written(), before);
    }
    // Two full plots list gnu-capture only once.
    const PlotSandbox sandbox;
    draw_small_plot();
    draw_small_plot();
    EXPECT_EQ(printer_outputs_written(), Lines{"gnu-capture"});
}

TEST(EndPlot, PlotWithoutCurvesDrawsNothing) {
    const PlotSandbox sandbox;
    testing::internal::CaptureStdout();
    opengr("", "");
    gtitle("  Warning: total estimate is monotonous in the ALPHA range", 1);
    grshow(0);
    endgr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(FakeGnuplot::ran());
    EXPECT_TRUE(plot_file_names().empty());
}

TEST(EndPlot, WithoutAnOpenPlotDoesNothing) {
    const PlotSandbox sandbox;
    // endgr with no plot open, and a second endgr after a finished plot, must not run gnuplot
    // again; removing seen lets any new run show.
    endgr();
    draw_small_plot();
    fs::remove_all("seen");
    endgr();
    EXPECT_FALSE(FakeGnuplot::ran());
}

TEST(EndPlot, NewPlotDeletesTheFilesOfOneNeverEnded) {
    const PlotSandbox sandbox;
    opengr("", "");
    curve(two_points, two_points, "c", 0);
    curve(two_points, two_points, "c", 0);
    // A second opengr discards the first plot's data files and plot file and makes new scripts,
    // and its numbering restarts at 001.
    opengr("", "");
    EXPECT_EQ(plot_file_names(), (Lines{"kqgnucmd.tmp", "kqgnupri.tmp"}));
    curve(two_points, two_points, "c", 0);
    endgr();
    EXPECT_EQ(file_lines("seen/kqgnuplo.tmp"), (Lines{"plot \"kqgnu001.tmp\" title \"001\" with lines      \\", ""}));
    EXPECT_TRUE(plot_file_names().empty());
}

}  // namespace
}  // namespace graphics
