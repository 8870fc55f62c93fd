// These tests run the real gnuplot; their CTest command starts them under xvfb-run, so the
// screen terminal x11 draws on a virtual X server of their own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/plot.hpp"
#include "support/plot_directory.hpp"

namespace graphics {
namespace {

namespace fs = std::filesystem;
using testing_support::file_text;
using testing_support::plot_file_names;
using testing_support::PlotDirectory;

// gnuplot writes the prompt of its pause on standard error.
const std::string pause_prompt = "Press CR to continue";
// The exact line the layer prints on standard output when gnuplot ends with a failing status.
const std::string gnuplot_error_line =
    "  ERROR running Gnuplot. Please check that you are using the appropriate version of Gnuplot - 4.2 or later.\n";

// Three vectors of equal length, one entry per point, in the order curer takes them.
struct Curve {
    std::vector<double> s;
    std::vector<double> lg_j;
    std::vector<double> error;
};

// Forty points at s from 0.01 to 0.40; with scale 100, s = 0.01 gives log10(99.68) ≈ 2.00 and s =
// 0.40 gives log10(0.493) ≈ -0.31, inside the y range -2.2 to 2.2; the added 0.01 keeps the
// logarithm's argument above zero.
Curve measured_curve(double scale) {
    Curve curve;
    for (int i = 1; i <= 40; ++i) {
        const double s = 0.01 * i;
        curve.s.push_back(s);
        curve.lg_j.push_back(std::log10(scale * std::exp(-s * s * 100.0 / 3.0) + 0.01));
        curve.error.push_back(0.02);
    }
    return curve;
}

// The plot of the input data with two data sets, as the engine draws it.
void plot_input_data(std::string_view files_line, std::string_view first_title, std::string_view second_title) {
    const Curve first = measured_curve(100.0);
    // Half the scale puts the second curve about log10(2) ≈ 0.3 lower where the exponential term
    // dominates.
    const Curve second = measured_curve(50.0);
    opengr("", "");
    // The x range ends at the last s, 0.40.
    reglim(0.0, 0.0, 0.9, 0.9, 0, 0.0, first.s.back(), -2.2, 2.2);
    grpen(-1, -1);
    axes("s", 0.0, 0.0, -1, "lg J", 0.0, 0.0, -1);
    gtitle(std::string("***   ") + std::string(files_line), 0);
    wrtext(first_title, 2, 15, 0);
    grpen(-1, 9);
    curer(first.s, first.lg_j, first.error, -1);
    wrtext(second_title, 3, 15, 0);
    grpen(-1, 12);
    curer(second.s, second.lg_j, second.error, -1);
    grpen(-1, -1);
    grshow(0);
    endgr();
}

struct ConsoleOutput {
    std::string out;
    std::string error;
};

// Both streams are captured around the action and read back once it returns, so each call yields
// everything written during it.
template <typename Action>
ConsoleOutput console_of(Action action) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    action();
    ConsoleOutput output;
    output.error = testing::internal::GetCapturedStderr();
    output.out = testing::internal::GetCapturedStdout();
    return output;
}

// An empty DISPLAY counts as absent, since the x11 terminal needs a real display.
bool has_display() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

TEST(RealGnuplot, InputDataPlotGivesPostScriptPrinterFile) {
    ASSERT_TRUE(has_display()) << "run these tests under xvfb-run";
    const PlotDirectory directory;
    const ConsoleOutput output = console_of([] {
        plot_input_data(" Input file(s) : first.dat + second.dat", "Lysozyme 5 mg/ml", "Lysozyme 10 mg/ml");
    });
    EXPECT_EQ(output.out, "");
    // Anything gnuplot printed as a complaint would join the prompt on standard error and break
    // the equality.
    EXPECT_EQ(output.error, pause_prompt) << "gnuplot complained";
    const std::string capture = file_text("gnu-capture");
    // rfind at position 0 tests for the PostScript header as a prefix; the trailer and showpage
    // show the file was written to its end.
    EXPECT_EQ(capture.rfind("%!PS-Adobe-", 0), 0u);
    EXPECT_NE(capture.find("%%Trailer"), std::string::npos);
    EXPECT_NE(capture.find("showpage"), std::string::npos);
    EXPECT_NE(capture.find("Lysozyme 10 mg/ml"), std::string::npos);
    EXPECT_NE(capture.find("first.dat + second.dat"), std::string::npos);
    // After endgr no file beginning with kqgnu is left behind.
    EXPECT_TRUE(plot_file_names().empty());
}

TEST(RealGnuplot, TextsFromDataFilesRunNoCommand) {
    ASSERT_TRUE(has_display()) << "run these tests under xvfb-run";
    const PlotDirectory directory;
    // The backslashes only make gnuplot warn about its text markup.
    const ConsoleOutput output = console_of([] {
        // Each text tries to close gnuplot's string and call system; had it worked, touch would
        // leave a file in the plot directory, which the following checks look for.
        plot_input_data(" Input file(s) : a\"; system \"touch injectedbyname\"; print \"",
                        "Title\"; system \"touch injectedbytitle\"; print \"",
                        "`touch injectedbybackquotes` \\` \\\" \\");
    });
    EXPECT_EQ(output.out, "");
    EXPECT_FALSE(fs::exists("injectedbyname"));
    EXPECT_FALSE(fs::exists("injectedbytitle"));
    EXPECT_FALSE(fs::exists("injectedbybackquotes"));
    const std::string capture = file_text("gnu-capture");
    // The command texts reach the printer output as drawn text rather than being run.
    EXPECT_NE(capture.find("system"), std::string::npos) << "the titles are drawn as they are";
    EXPECT_NE(capture.find("touch injectedbybackquotes"), std::string::npos);
    EXPECT_TRUE(plot_file_names().empty());
}

TEST(RealGnuplot, EveryTextOfAPlotRunsNoCommand) {
    ASSERT_TRUE(has_display()) << "run these tests under xvfb-run";
    const PlotDirectory directory;
    const Curve curve = measured_curve(100.0);
    const ConsoleOutput output = console_of([&curve] {
        opengr("", "");
        reglim(0.0, 0.0, 0.9, 0.9, 1, 0.0, curve.s.back(), -2.2, 2.2);
        // Axis labels keep 20 characters.
        axes("`touch injectedbyx`", 0.0, 0.0, -1, "\"`touch injectedbyy`", 0.0, 0.0, -1);
        // Single quotes, backquotes and an @ name must all reach the plot as plain text.
        gtitle("it's '`touch injectedbytitle`' @GPVAL_PWD", 1);
        // The line end and carriage return must not let the backquoted text start a script line of
        // its own.
        gtitle("line\n`touch injectedbylineend`\r", 0);
        // The label is shaped like a gnuplot string concatenation around a system call.
        wrtext("\" . system(\"touch injectedbylabel\") . \"", 2, 15, 0);
        curer(curve.s, curve.lg_j, curve.error, 0);
        endgr();
    });
    EXPECT_EQ(output.out, "");
    // Each name that exists is printed with its failure.
    for (const char* injected : {"injectedbyx", "injectedbyy", "injectedbytitle", "injectedbylineend",
                                 "injectedbylabel"})
        EXPECT_FALSE(fs::exists(injected)) << injected;
    const std::string capture = file_text("gnu-capture");
    EXPECT_NE(capture.find("touch injectedbyx"), std::string::npos) << "the texts are drawn as they are";
    EXPECT_NE(capture.find("touch injectedbytitle"), std::string::npos);
    EXPECT_NE(capture.find("it's '"), std::string::npos);
    EXPECT_NE(capture.find("touch injectedbylabel"), std::string::npos);
    EXPECT_TRUE(plot_file_names().empty());
}

TEST(RealGnuplot, PrinterOutputIsNeverWrittenThroughALink) {
    ASSERT_TRUE(has_display()) << "run these tests under xvfb-run";
    const PlotDirectory directory;
    std::ofstream("victim") << "precious";
    // The planted link sits where gnuplot would write its printer output.
    fs::create_symlink("victim", "gnu-capture");
    const ConsoleOutput output = console_of([] { plot_input_data(" Input file(s) : a.dat", "a", "b"); });
    // The refusal is the only line printed; the screen plot still runs, since the prompt appears.
    EXPECT_EQ(output.out, "  GNUPLOT --E-: gnu-capture is a symbolic link, not written through\n");
    EXPECT_EQ(output.error, pause_prompt) << "the screen plot is shown all the same";
    EXPECT_TRUE(file_text("victim") == "precious") << "the link was written through";
    EXPECT_TRUE(fs::is_symlink("gnu-capture"));
    EXPECT_TRUE(plot_file_names().empty());
}

TEST(RealGnuplot, FailingGnuplotIsReported) {
    ASSERT_TRUE(has_display()) << "run these tests under xvfb-run";
    const PlotDirectory directory;
    const ConsoleOutput output = console_of([] {
        const std::vector<double> x = {1.0, 2.0};
        const std::vector<double> y = {1.0, 4.0};
        // The printer terminal name has only letters, so it passes the layer's own check and
        // gnuplot itself rejects it, ending with a failing status.
        opengr("", "nosuchterminal");
        curve(x, y, "c", 0);
        endgr();
    });
    EXPECT_EQ(output.out, gnuplot_error_line);
    EXPECT_NE(output.error, "") << "gnuplot says what went wrong";
    // The plot files are removed even when gnuplot fails.
    EXPECT_TRUE(plot_file_names().empty());
}

}  // namespace
}  // namespace graphics
