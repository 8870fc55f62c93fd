/*
 * Checks the head that opengr writes at the top of the screen and printer scripts: a reset, a
 * padded set term line, for the printer the output file line, six common settings and a time-stamp
 * label. It also covers an unusable terminal name, which is replaced with a warning, and a script
 * that cannot be opened because a directory holds its name. Each test reads a script while the
 * plot is still open through lines_so_far, which flushes the channel first, then closes it with
 * endgr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "support/open_plot.hpp"
#include "test_support/text_shape.hpp"

namespace graphics {
namespace {

using namespace testing_support;

// The six settings that follow the terminal lines in both scripts, in this order.
const std::string common_head[] = {"set noxzeroaxis", "set noyzeroaxis", "unset timestamp",
                                   "set zero 1e-20",  "set pointsize 0.75", "set bar small"};

// The label that stamps the plot with the date and time of the run.
bool is_stamp_label(const std::string& line) {
    // The label text between head and tail must be non-empty and match the date-and-time pattern
    // given to has_shape.
    const std::string head = "set label 1 \"   ";
    const std::string tail = "\" at screen 0.01,0.98 left";
    return line.size() > head.size() + tail.size() && line.starts_with(head) && line.ends_with(tail) &&
           test_support::has_shape(line.substr(head.size(), line.size() - head.size() - tail.size()),
                                   "99-Aaa-9999   99:99:99");
}

// Needs the given first lines plus seven more, the six common settings and the stamp; for the
// screen's two first lines that is at least 9 lines.
void expect_head(const std::vector<std::string>& lines, const std::vector<std::string>& first_lines) {
    ASSERT_GE(lines.size(), first_lines.size() + 7);
    for (std::size_t i = 0; i < first_lines.size(); ++i) EXPECT_EQ(lines[i], first_lines[i]);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(lines[first_lines.size() + i], common_head[i]);
    EXPECT_TRUE(is_stamp_label(lines[first_lines.size() + 6])) << lines[first_lines.size() + 6];
}

TEST(ScriptHead, BothScriptsBeginWithTerminalSettingsAndStamp) {
    const PlotSandbox sandbox;
    opengr("", "");
    const std::vector<std::string> screen = lines_so_far(screen_channel, screen_script);
    expect_head(screen, {"reset", "set term x11       "});
    // Two first lines plus six settings plus the stamp make exactly 9; the printer has one more
    // first line, so 10.
    EXPECT_EQ(screen.size(), 9u) << "no window-closing label under UNIX";
    const std::vector<std::string> printer = lines_so_far(printer_channel, printer_script);
    expect_head(printer, {"reset", "set term postscript          ", "set output \"gnu-capture\""});
    EXPECT_EQ(printer.size(), 10u);
    endgr();
}

TEST(ScriptHead, NamedTerminalsArePaddedToTheirFields) {
    const PlotSandbox sandbox;
    opengr("png", "pdfcairo");
    // The screen terminal fills a ten-character field and the printer terminal a twenty-character
    // one, padded with spaces.
    EXPECT_EQ(lines_so_far(screen_channel, screen_script).at(1), "set term png       ");
    EXPECT_EQ(lines_so_far(printer_channel, printer_script).at(1), "set term pdfcairo            ");
    endgr();
}

TEST(ScriptHead, UnsafeTerminalNameIsReplacedWithAWarning) {
    const PlotSandbox sandbox;
    testing::internal::CaptureStdout();
    // The screen name holds a semicolon, so the system default x11 is used and the raw name is
    // echoed; "HALF" passes unchanged as a printer name.
    opengr("x11;system", "HALF");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  OPENGR --W-: GNUPLOT terminal name not usable, default taken: x11;system\n");
    EXPECT_EQ(lines_so_far(screen_channel, screen_script).at(1), "set term x11       ");
    EXPECT_EQ(lines_so_far(printer_channel, printer_script).at(1), "set term HALF                ");
    endgr();
}

TEST(ScriptHead, UnopenableScreenScriptGivesNoPlot) {
    const PlotSandbox sandbox;
    // A directory under the screen script's name makes opening fail; every later call then writes
    // nothing and gnuplot never runs.
    fs::create_directory("kqgnucmd.tmp");
    testing::internal::CaptureStdout();
    opengr("", "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  OPENGR --E-: Error opening GNUPLOT command file\n");
    const std::vector<double> points = {1.0, 2.0};
    curve(points, points, "c", 0);
    gtitle("title", 1);
    endgr();
    EXPECT_FALSE(FakeGnuplot::ran());
    EXPECT_EQ(plot_file_names(), std::vector<std::string>{"kqgnucmd.tmp"}) << "the printer script is skipped too";
}

TEST(ScriptHead, UnopenablePrinterScriptGivesNoPlot) {
    const PlotSandbox sandbox;
    // When only the printer script fails, the screen script already made is removed, leaving just
    // the blocking directory.
    fs::create_directory("kqgnupri.tmp");
    testing::internal::CaptureStdout();
    opengr("", "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  OPENGR --E-: Error opening GNUPLOT command file\n");
    const std::vector<double> points = {1.0, 2.0};
    curve(points, points, "c", 0);
    endgr();
    EXPECT_FALSE(FakeGnuplot::ran());
    EXPECT_EQ(plot_file_names(), std::vector<std::string>{"kqgnupri.tmp"}) << "the screen script is deleted";
}

}  // namespace
}  // namespace graphics
