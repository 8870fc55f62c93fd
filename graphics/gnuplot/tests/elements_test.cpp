/*
 * Checks the setting lines that reglim, axes, gtitle and wrtext write into the scripts of an open
 * plot, that grpen and grshow write none, and that every element does nothing when no plot is
 * open. Each case runs through settings_of, which also requires the screen and printer scripts to
 * agree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "support/open_plot.hpp"

namespace graphics {
namespace {

using namespace testing_support;
using Lines = std::vector<std::string>;

// The settings that the elements write, the same in both scripts.
Lines settings_of(const std::function<void()>& elements) {
    // A fresh sandbox and plot for each call, so settings from earlier cases never show.
    const PlotSandbox sandbox;
    opengr("", "");
    elements();
    const Lines screen = screen_settings();
    EXPECT_EQ(printer_settings(), screen);
    endgr();
    return screen;
}

TEST(PlotRegion, RangesSizeAndFrameByMode) {
    // The size is origin plus extent, so 0.15 + 0.65 gives 0.8; each y end moves by a millionth of
    // itself, but x moves by a millionth of xmax, so -23 with xmax -2 becomes -23.000002 and
    // prints as -0.2300000E+02.
    const struct {
        double x0, y0, width, height;
        int mode;
        double xmin, xmax, ymin, ymax;
        Lines lines;
    } cases[] = {
        {0.0, 0.0, 0.9, 0.9, 1, 0.0, 0.5, -1.0, 2.0,
         {"set xrange [ -0.5000000E-06 :  0.5000005E+00 ]", "set yrange [ -0.1000001E+01 :  0.2000002E+01 ]",
          "set size  0.90000 ,  0.90000", "set border"}},
        {0.0, 0.0, 0.9, 0.9, 0, 0.0, 0.5, -1.0, 2.0,
         {"set xrange [ -0.5000000E-06 :  0.5000005E+00 ]", "set yrange [ -0.1000001E+01 :  0.2000002E+01 ]",
          "set size  0.90000 ,  0.90000", "set border 3", "set xtics nomirror", "set ytics nomirror"}},
        {0.15, 0.15, 0.65, 0.65, -1, -23.0, -2.0, 0.0, 1.0,
         {"set xrange [ -0.2300000E+02 : -0.1999998E+01 ]", "set yrange [  0.0000000E+00 :  0.1000001E+01 ]",
          "set size  0.80000 ,  0.80000", "set border 3", "set xtics nomirror", "set ytics nomirror",
          "set nokey"}},
        {0.2, 0.15, 1.0, 0.7, -2, 1.0, 3.0, -4.0, -2.0,
         {"set xrange [  0.9999970E+00 :  0.3000003E+01 ]", "set yrange [ -0.4000004E+01 : -0.1999998E+01 ]",
          "set size  1.20000 ,  0.85000", "set border 3", "set xtics nomirror", "set ytics nomirror"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings_of([&] { reglim(c.x0, c.y0, c.width, c.height, c.mode, c.xmin, c.xmax, c.ymin, c.ymax); }),
                  c.lines)
            << "mode " << c.mode;
    }
}

TEST(Axes, LabelsAndGrid) {
    // Labels are cut to 20 characters and then trimmed, so "  scattering vector s [1/nm]" leaves
    // "scattering vector"; a grid is set when either grid number is positive; quote, backquote and
    // backslash are escaped.
    const struct {
        std::string x_label;
        int x_grid;
        std::string y_label;
        int y_grid;
        Lines lines;
    } cases[] = {
        {"s", -1, "lg J", -1, {"set xlabel \"s\"offset 15,0.5", "set ylabel \"lg J", "unset grid"}},
        {"  R   ", 1, "P(R)", 0, {"set xlabel \"R\"offset 15,0.5", "set ylabel \"P(R)", "set grid"}},
        {"lg(ALPHA)", 0, "Total", 2, {"set xlabel \"lg(ALPHA)\"offset 15,0.5", "set ylabel \"Total", "set grid"}},
        {"", 0, "   ", 0, {"set xlabel \"\"offset 15,0.5", "set ylabel \"", "unset grid"}},
        {"  scattering vector s [1/nm]", 0, "a label of more than twenty characters", 0,
         {"set xlabel \"scattering vector\"offset 15,0.5", "set ylabel \"a label of more than", "unset grid"}},
        {"q\"x", 0, "y`date`\\", 0,
         {"set xlabel \"q\\\"x\"offset 15,0.5", "set ylabel \"y\\140date\\140\\134", "unset grid"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings_of([&] { axes(c.x_label, 1.0, 2.0, c.x_grid, c.y_label, 3.0, 4.0, c.y_grid); }), c.lines)
            << c.x_label;
    }
}

TEST(Title, PlotTitleOrLabelAtTheLowerLeft) {
    // Two blanks, 250 a's, 20 b's and two blanks: the title keeps 256 characters, all the a's and
    // six b's.
    const std::string long_text = "  " + std::string(250, 'a') + std::string(20, 'b') + "  ";
    // Modes 1 and 3 set the title; modes 0 and -2 put a label at the lower left of the screen.
    const struct {
        std::string text;
        int mode;
        std::string line;
    } cases[] = {
        {"  The ALPHA value is found  ", 1, "set title \"The ALPHA value is found\""},
        {"Golden section", 3, "set title \"Golden section\""},
        {"***    Input file(s) : a.dat", 0, "set label \"***    Input file(s) : a.dat\" at screen 0.01,0.01"},
        {"bottom", -2, "set label \"bottom\" at screen 0.01,0.01"},
        {long_text, 1, "set title \"" + std::string(250, 'a') + std::string(6, 'b') + "\""},
        {"", 1, "set title \"\""},
        {"a\"; system \"touch x\"; \"", 1, "set title \"a\\\"; system \\\"touch x\\\"; \\\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(settings_of([&] { gtitle(c.text, c.mode); }), Lines{c.line}) << c.text;
}

TEST(FreeText, LabelAtRowAndColumn) {
    // The cases fit x = 0.0125 × column and y = 0.990 − 0.037 × row, printed with three digits:
    // row 2, column 15 gives 0.188, 0.916.
    const struct {
        std::string text;
        int row;
        int column;
        std::string line;
    } cases[] = {
        {"  first data  ", 2, 15, "set label \"first data\" at screen  0.188E+00, 0.916E+00"},
        {"second", 3, 15, "set label \"second\" at screen  0.188E+00, 0.879E+00"},
        {"Rg", 2, 5, "set label \"Rg\" at screen  0.625E-01, 0.916E+00"},
        {"top", 1, 15, "set label \"top\" at screen  0.188E+00, 0.953E+00"},
        {"origin", 0, 0, "set label \"origin\" at screen  0.000E+00, 0.990E+00"},
        {"`ls`", 2, 15, "set label \"\\140ls\\140\" at screen  0.188E+00, 0.916E+00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings_of([&] { wrtext(c.text, c.row, c.column, 7); }), Lines{c.line}) << c.text;
    }
}

// grpen and grshow have empty bodies, so the scripts get nothing from them.
TEST(PensAndShow, WriteNothing) {
    EXPECT_EQ(settings_of([] {
                  grpen(-1, 9);
                  grshow(0);
              }),
              Lines{});
}

TEST(Elements, OutsideAnOpenPlotDoNothing) {
    // No opengr here: every element and endgr leave no file behind.
    const PlotSandbox sandbox;
    const std::vector<double> points = {1.0, 2.0};
    reglim(0.0, 0.0, 0.9, 0.9, 0, 0.0, 1.0, 0.0, 1.0);
    axes("s", 0.0, 0.0, 0, "lg J", 0.0, 0.0, 0);
    gtitle("title", 1);
    wrtext("text", 1, 1, 0);
    curve(points, points, "c", 0);
    curer(points, points, points, 0);
    endgr();
    EXPECT_TRUE(plot_file_names().empty());
}

}  // namespace
}  // namespace graphics
