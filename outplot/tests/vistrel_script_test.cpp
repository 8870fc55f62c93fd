/*
 * Tests the parts of vistrel that need no display: reading the command words into PlotOptions,
 * reading a curve file's text into a title and rows, quoting texts for gnuplot, and writing the
 * whole gnuplot script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vistrel_plot.hpp"

namespace {

TEST(VistrelOptions, FileNamesAndOptionsInAnyCase) {
    // Options match in any letter case, and /A, /bc=15 and /EXITCR become neither files nor any
    // field checked here.
    const std::vector<std::string> arguments{"/A", "_PrN_x.dat", "/bc=15", "/thick", "/Err",
                                             "/XT=R", "/yt=P(R)", "/EXITCR", "b.dat"};
    const vistrel::PlotOptions options = vistrel::parse_arguments(arguments);
    EXPECT_EQ(options.files, (std::vector<std::string>{"_PrN_x.dat", "b.dat"}));
    EXPECT_TRUE(options.thick);
    EXPECT_TRUE(options.error_bars);
    EXPECT_EQ(options.x_title, "R");
    EXPECT_EQ(options.y_title, "P(R)");
}

TEST(VistrelOptions, AbsoluteFileNamesAreNoOptions) {
    // A word that begins with "/" and names no option of vistrel's is a file name, also one
    // in the root folder that holds no second "/".
    const std::vector<std::string> arguments{"/tmp/a.dat", "/XT=a/b", "/", "/data/x=y.dat", "/lyz.dat",
                                             "/ERRORS", "/Wx=10", "/thick=1"};
    // /Wx=10 is taken as an option and dropped, and /thick=1 still sets thick. /ERRORS, though it
    // begins with /ERR, stays a file.
    const vistrel::PlotOptions options = vistrel::parse_arguments(arguments);
    EXPECT_EQ(options.files,
              (std::vector<std::string>{"/tmp/a.dat", "/", "/data/x=y.dat", "/lyz.dat", "/ERRORS"}));
    EXPECT_EQ(options.x_title, "a/b");
    EXPECT_FALSE(options.error_bars);
    EXPECT_TRUE(options.thick);
}

TEST(VistrelOptions, DefaultsWithoutOptions) {
    const vistrel::PlotOptions options = vistrel::parse_arguments(std::vector<std::string>{"a.dat"});
    EXPECT_FALSE(options.thick);
    EXPECT_FALSE(options.error_bars);
    EXPECT_TRUE(options.x_title.empty());
}

TEST(VistrelCurves, TitleLineThenRowsOfNumbers) {
    const vistrel::Curve curve = vistrel::parse_curve(
        " \"lyz.out\" run No. 2\n"
        "     0.00000E+00    0.97980E+03\n"
        "\n"
        "  text line\n"
        "     0.10000E+01   -0.50000E+00    0.1    0.2\n"
        "  nan 1\n");
    // The title is the first line as it stands, with its leading blank and quotes kept. The blank
    // line, the text line and the nan line give no rows, and the four-number line keeps three
    // columns.
    EXPECT_EQ(curve.title, " \"lyz.out\" run No. 2");
    ASSERT_EQ(curve.rows.size(), 2u);
    // 0.97980E+03 and the literal 979.8 round to the same double, so exact equality holds.
    EXPECT_EQ(curve.rows[0], (std::vector<double>{0.0, 979.8}));
    EXPECT_EQ(curve.rows[1], (std::vector<double>{1.0, -0.5, 0.1}));
}

TEST(VistrelCurves, EmptyTextAndMissingFile) {
    EXPECT_TRUE(vistrel::parse_curve("").rows.empty());
    EXPECT_FALSE(vistrel::read_curve("/nonexistent-folder/x.dat").has_value());
}

TEST(VistrelScript, TextsAreQuotedSoThatNothingBecomesACommand) {
    // Single-quoted pieces, inside which gnuplot substitutes nothing; a quote of the text is
    // the literal "'" between them.
    struct Case {
        const char* text;
        const char* quoted;
    };
    // Each control character becomes one blank, so the carriage return and newline give two. A
    // backslash stays as it is.
    for (const Case& c : {Case{"plain", "'plain'"}, Case{R"(a"; system "rm x)", R"('a"; system "rm x')"},
                          Case{"`touch x`", "'`touch x`'"}, Case{"it's", R"('it'."'".'s')"},
                          Case{"''", R"(''."'".''."'".'')"},
                          Case{"' . system('rm x') . '", R"(''."'".' . system('."'".'rm x'."'".') . '."'".'')"},
                          Case{"@macro $x", "'@macro $x'"}, Case{R"(back\slash\)", R"('back\slash\')"},
                          Case{"tab\there\r\nend", "'tab here  end'"}, Case{"", "''"}})
        EXPECT_EQ(vistrel::gnuplot_string(c.text), c.quoted) << c.text;
}

TEST(VistrelScript, DataBlocksAndOnePlotCommand) {
    vistrel::PlotOptions options;
    options.x_title = "R";
    options.y_title = "P(R)";
    options.thick = true;
    options.error_bars = true;
    const std::vector<vistrel::Curve> curves{{"with \"errors\"", {{0, 1, 0.5}, {1, 2, 0.25}}},
                                             {"two columns", {{0, 3}}},
                                             {"empty", {}}};
    // thick gives lw 3. With error bars, a three-column curve plots 1:2:3 as yerrorlines while a
    // two-column one keeps lines. The empty curve still gets its data block but no entry in the
    // plot command.
    EXPECT_EQ(vistrel::plot_script(options, curves),
              "set terminal x11 noenhanced\n"
              "set xlabel 'R'\n"
              "set ylabel 'P(R)'\n"
              "$curve1 << EOD\n0 1 0.5\n1 2 0.25\nEOD\n"
              "$curve2 << EOD\n0 3\nEOD\n"
              "$curve3 << EOD\nEOD\n"
              "plot $curve1 using 1:2:3 with yerrorlines lw 3 title 'with \"errors\"', "
              "$curve2 using 1:2 with lines lw 3 title 'two columns'\n");
}

TEST(VistrelScript, LinesWithoutErrorBarsUnlessAsked) {
    const std::vector<vistrel::Curve> curves{{"t", {{0, 1, 0.5}}}};
    const std::string script = vistrel::plot_script(vistrel::PlotOptions{}, curves);
    // Without options the width is lw 1, and even a three-column curve is drawn as plain lines.
    EXPECT_NE(script.find("plot $curve1 using 1:2 with lines lw 1 title 't'\n"), std::string::npos) << script;
}

}  // namespace
