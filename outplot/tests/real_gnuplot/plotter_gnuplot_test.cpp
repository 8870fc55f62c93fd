// These tests run the plotter vistrel with the real gnuplot; their CTest command starts them
// under xvfb-run, so gnuplot's screen terminal draws on a virtual X server of their own.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/output_files.hpp"
#include "test_support/program_run.hpp"
#include "vistrel_plot.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::file_exists;
using test_support::read_file;
using test_support::run_program;
using test_support::TempFolder;
using test_support::write_file;
using Words = std::vector<std::string>;

bool has_display() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The real vistrel, first on PATH behind a wrapper that notes its exit status in the folder
// "ended" once it has shown its plot; outplot starts the plotter and does not wait for it.
class RecordedPlotter {
public:
    explicit RecordedPlotter(const TempFolder& folder) : folder_(folder.path()) {
        for (const char* sub : {"/bin", "/ended"}) fs::create_directory(folder_ + sub);
        const std::string wrapper = folder_ + "/bin/vistrel";
        write_file(wrapper, "#!/bin/sh\n"
                            "'" VISTREL_PROGRAM "' \"$@\"\n"
                            "echo $? > '" + folder_ + "/ended/'$$.part\n"
                            "mv '" + folder_ + "/ended/'$$.part '" + folder_ + "/ended/'$$.status\n");
        ::chmod(wrapper.c_str(), 0755);
        const char* path = std::getenv("PATH");
        old_path_ = path == nullptr ? "/usr/bin:/bin" : path;
        ::setenv("PATH", (folder_ + "/bin:" + old_path_).c_str(), 1);
    }
    ~RecordedPlotter() { ::setenv("PATH", old_path_.c_str(), 1); }
    RecordedPlotter(const RecordedPlotter&) = delete;
    RecordedPlotter& operator=(const RecordedPlotter&) = delete;

    // The exit statuses of the plotters that have ended, once `count` have (or after half a
    // minute at most).
    Words statuses(std::size_t count) const {
        Words ended;
        for (int attempt = 0; attempt < 600 && ended.size() < count; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ended.clear();
            for (const auto& entry : fs::directory_iterator(folder_ + "/ended"))
                if (entry.path().extension() == ".status") ended.push_back(read_file(entry.path().string()));
        }
        return ended;
    }

private:
    std::string folder_;
    std::string old_path_;
};

// An engine output file named by outside text, given on the command line or typed at the
// prompt: gnuplot shows the name in the curves' titles and runs nothing of it.
struct NamedInput {
    std::string test_name;
    std::string file_name;
    bool typed_at_the_prompt;
};

void PrintTo(const NamedInput& input, std::ostream* out) { *out << input.file_name; }

class OutplotThroughGnuplot : public testing::TestWithParam<NamedInput> {};

TEST_P(OutplotThroughGnuplot, FileNameRunsNoCommand) {
    ASSERT_TRUE(has_display()) << "run these tests under xvfb-run";
    TempFolder folder("outplot_gnuplot");
    const RecordedPlotter plotter(folder);
    write_file(folder.file(GetParam().file_name), outplot_test::two_runs);
    Words argv{"outplot"};
    std::string input = "/dev/null";
    if (GetParam().typed_at_the_prompt) {
        input = folder.file("answers");
        write_file(input, GetParam().file_name + "\n2\n");
    } else {
        argv.push_back(GetParam().file_name);
    }
    const test_support::ProgramRun run = run_program(OUTPLOT_PROGRAM, folder.path(), argv, input);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(plotter.statuses(2), (Words{"0\n", "0\n"})) << "both plots are shown";
    EXPECT_FALSE(file_exists(folder.file("PWNED")));
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutplotThroughGnuplot,
    testing::Values(NamedInput{"Backquotes", "x`touch PWNED`.out", false},
                    NamedInput{"BackquotesTyped", "x`touch PWNED`.out", true},
                    NamedInput{"QuoteAndBackquotesTyped", "it's `touch PWNED`.out", true},
                    NamedInput{"MacroMark", "@GPVAL_PWD `touch PWNED`.out", false},
                    NamedInput{"InputPipeMark", "<touch PWNED.out", false}),
    [](const auto& info) { return info.param.test_name; });

TEST(VistrelThroughGnuplot, CurveTitlesAndAxisTitlesRunNoCommand) {
    ASSERT_TRUE(has_display()) << "run these tests under xvfb-run";
    TempFolder folder("vistrel_gnuplot");
    // A curve file comes from outside: its title line may hold anything.
    write_file(folder.file("<touch PWNED"),
               "'' `touch PWNED` it's \"; system \"touch PWNED\"; print \" \\\r\n 0 1 0.1\n 1 2 0.1\n");
    const test_support::ProgramRun run =
        run_program(VISTREL_PROGRAM, folder.path(),
                    {"vistrel", "<touch PWNED", "/ERR", "/XT=`touch PWNED`", "/YT=' . system('touch PWNED') . '"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(file_exists(folder.file("PWNED")));
}

TEST(VistrelScript, TitlesAreShownAsTheyAre) {
    // vistrel's script with gnuplot's text terminal in place of the screen, so that what it
    // shows can be read.
    TempFolder folder("vistrel_gnuplot");
    vistrel::PlotOptions options;
    options.x_title = "R `touch PWNED`";
    options.y_title = "it's \\n";
    const std::vector<vistrel::Curve> curves{{" \"x`touch PWNED`.out\" run No. 2", {{0, 1}, {1, 2}}},
                                             {"'it''s' @x", {{0, 2}, {1, 1}}}};
    std::string script = vistrel::plot_script(options, curves);
    const std::string screen = "set terminal x11 noenhanced\n";
    ASSERT_EQ(script.rfind(screen, 0), 0u) << script;
    script.replace(0, screen.size(), "set terminal dumb noenhanced size 100,30\nset output 'shown.txt'\n");
    write_file(folder.file("plot.gp"), script);
    const test_support::ProgramRun run = run_program("/usr/bin/env", folder.path(), {"env", "gnuplot", "plot.gp"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(file_exists(folder.file("PWNED")));
    const std::string shown = read_file(folder.file("shown.txt"));
    EXPECT_NE(shown.find("\"x`touch PWNED`.out\" run No. 2"), std::string::npos) << shown;
    EXPECT_NE(shown.find("R `touch PWNED`"), std::string::npos) << shown;
    EXPECT_NE(shown.find("'it''s' @x"), std::string::npos) << shown;
}

}  // namespace
