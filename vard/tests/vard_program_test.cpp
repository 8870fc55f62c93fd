#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/configuration.hpp"
#include "support/engine_run.hpp"
#include "support/output_blocks.hpp"

// The VARD program as a user starts it: vard.cfg and the data files in its current folder,
// standard input from a file (usually empty), and the engine output file that it leaves. Each
// vard.cfg answers the whole job, so a job runs from its data to p(r) without a dialogue.

namespace vard {
namespace {

using testing_support::input_files_block;
using testing_support::joined_block;
using testing_support::make_directory;
using testing_support::read_file;
using testing_support::run_header_block;
using testing_support::run_program;
using testing_support::scratch_path;
using testing_support::without_stamps;
using testing_support::write_file;

using testing_support::Settings;

// The answers every case starts from: one data file, nothing skipped, no plot, one job; a
// second run scaled by the coefficient found; a computed kernel of a monodisperse particle up
// to 100 A with p(r) zero at both ends, the default number of knots, an ALPHA search that
// needs no dialogue, no Monte-Carlo errors.
const Settings base_settings = {
    {"PRINTER", "postscr"}, {"INPUT1", "data.dat"}, {"OUTPUT", "vard.out"}, {"NSKIP1", "0"},
    {"INPUT2", "none"},     {"NSKIP2", "0"},        {"DEVIAT", "0.0"},      {"ISCALE", "1"},
    {"PLOINP", "No"},       {"EXPERT", "none"},     {"COEF", "0"},          {"LKERN", "No"},
    {"JOBTYP", "0"},        {"RMAX", "100"},        {"LZRMIN", "Yes"},      {"LZRMAX", "Yes"},
    {"KERNEL", "kern.bin"}, {"IDET", "0"},          {"NREAL", "0"},         {"ALPHA", "1.0"},
    {"PLOALPH", "No"},      {"PLORES", "No"},       {"EVAERR", "No"},       {"PLOERR", "No"},
};

std::string configuration(const Settings& changes, bool with_next_job = true) {
    return testing_support::configuration("Test job of the engine", base_settings, changes, with_next_job);
}

// The scattering of a homogeneous sphere of the radius (in the units of 1/s), 1000 at s = 0.
double sphere_curve(double radius, double s) {
    const double x = s * radius;
    if (x < 1e-6) return 1000.0;
    const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
    return 1000.0 * amplitude * amplitude;
}

// Data lines s, I (and err) of a measured-looking sphere curve: s from s0 in steps of ds; the
// error 1 % of the intensity above a floor of 5e-5 I(0), as a background leaves it; a noise
// of up to the error, the same on every run.
std::string data_lines(int count, double s0, double ds, double radius, bool with_errors) {
    std::mt19937 generator(static_cast<std::uint32_t>(count));
    std::string text;
    char line[100];
    for (int k = 0; k < count; ++k) {
        const double s = s0 + k * ds;
        const double exact = sphere_curve(radius, s);
        const double err = 0.01 * exact + 0.05;
        const double intensity = exact + err * (2.0 * (generator() / 4294967295.0) - 1.0);
        if (with_errors) {
            std::snprintf(line, sizeof line, "%.6f %.5e %.5e\n", s, intensity, err);
        } else {
            std::snprintf(line, sizeof line, "%.6f;%.5e\n", s, intensity);
        }
        text += line;
    }
    return text;
}

const std::string banner = testing_support::banner_block;
const std::string omitted_3_at_beginning = testing_support::omitted_block("beginning", 3);
const std::string omitted_2_at_end = testing_support::omitted_block("end", 2);
const std::string omitted_1_at_end = testing_support::omitted_block("end", 1);
const std::string constant_errors_2_5 = "\n Constant relative error  2.50 percent is taken\n\n";
const std::string smoothed_errors = " Standard deviations are estimated by polynomial smoothing\n\n";
const std::string angular_factor_0_1 = " Angular units have been multiplied by     0.100\n";

struct ProgramCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // vard.cfg and the data files
    std::string answers;                                      // standard input
    int exit_status = 0;
    // What each job writes to vard.out from its banner through its data input, stamps replaced.
    std::vector<std::string> jobs;
    std::vector<std::string> console_lines;  // lines the console must show
};

// The output file cut into the parts of its jobs: each begins with a banner. Text before the
// first banner makes a part of its own, so that it shows up as a wrong job.
std::vector<std::string> job_parts(const std::string& output) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t next = output.find(banner, start + 1);
        parts.push_back(output.substr(start, next - start));
        start = next;
    }
    return parts;
}

// A job follows its data input with the final results and Rg in real space.
void expect_job_part(const std::string& part, const std::string& data_input) {
    EXPECT_EQ(part.substr(0, data_input.size()), data_input);
    const std::size_t results = part.find("####            Final results            ####", data_input.size());
    EXPECT_NE(results, std::string::npos) << part;
    EXPECT_NE(part.find("Real space: Rg = ", results), std::string::npos) << part;
}

void run_case(const ProgramCase& c) {
    SCOPED_TRACE(c.name);
    const std::string directory = make_directory("vard");
    for (const auto& [name, content] : c.files) {
        std::filesystem::create_directories(std::filesystem::path(directory + name).parent_path());
        write_file(directory + name, content);
    }
    const std::string answers = scratch_path("answers");
    write_file(answers, c.answers);

    const testing_support::ProgramRun run = run_program(VARD_PROGRAM, directory, answers);

    EXPECT_EQ(run.exit_status, c.exit_status) << run.console << run.errors;
    // A job that the program stopped in its data input left nothing in the output file.
    const std::string output = without_stamps(read_file(directory + "vard.out"));
    const std::vector<std::string> parts = job_parts(output);
    EXPECT_EQ(parts.size(), c.jobs.size()) << output;
    for (std::size_t i = 0; i < std::min(parts.size(), c.jobs.size()); ++i) expect_job_part(parts[i], c.jobs[i]);
    for (const std::string& line : c.console_lines) {
        EXPECT_NE(run.console.find("\n" + line + "\n"), std::string::npos) << line << "\n in:\n" << run.console;
    }
    testing_support::remove_run_files(directory);
    std::filesystem::remove(answers);
}

TEST(VardProgramTest, OneRunWithHeaderLinesAndSkipsAtBothEnds) {
    // The blank line before the data counts as the first of the three lines skipped. A sphere of
    // radius 120 A: the points kept reach past its Guinier range.
    const std::string data =
        "Lysozyme 5 mg/ml, 20 C\n200 1.5\n# s  I  err\n\n" + data_lines(20, 0.010, 0.001, 120.0, true);
    run_case({"skips",
              {{"vard.cfg", configuration({{"NSKIP1", "3"}, {"NSKIP2", "2"}, {"RMAX", "240"}})}, {"data.dat", data}},
              "",
              0,
              {banner + run_header_block(1, "Lysozyme 5 mg/ml, 20 C") + omitted_3_at_beginning + omitted_2_at_end +
               input_files_block("data.dat")},
              {" Run title:  Lysozyme 5 mg/ml, 20 C", " Number of points in the run is   18",
               " Total number of input data points read is   16",
               " Angular range as read: from  0.01200   to  0.02700"}});
}

TEST(VardProgramTest, TwoRunsWithoutErrorsInTheSecondAndAnAngularFactor) {
    // s in 1/nm, which the factor 0.1 turns into 1/A: a sphere of radius 130 nm, 2600 A across;
    // the second run at half the scale of the first. Monte-Carlo errors on top.
    const std::string first = "first run\n" + data_lines(10, 0.010, 0.001, 130.0, true);
    // The second run ends unsorted; dropping one point takes the last as read.
    std::string second = "second run, no errors\n";
    for (const double s : {0.015, 0.016, 0.017, 0.030, 0.020}) {
        char line[40];
        std::snprintf(line, sizeof line, "%.3f %.4e\n", s, 0.5 * sphere_curve(130.0, s));
        second += line;
    }
    run_case({"two runs",
              {{"vard.cfg", configuration({{"INPUT1", "a.dat"}, {"INPUT2", "b.dat"}, {"NSKIP2", "1"}, {"DEVIAT", "2.5"},
                                           {"ISCALE", "2"}, {"RMAX", "2600"}, {"EVAERR", "Yes"}})},
               {"a.dat", first},
               {"b.dat", second}},
              "",
              0,
              {banner + run_header_block(1, "first run") + run_header_block(2, "second run, no errors") + omitted_1_at_end +
               constant_errors_2_5 + angular_factor_0_1 + input_files_block("a.dat + b.dat")},
              {" Number of points in the run is   10", " Total number of input data points read is   14",
               " Angular range as read: from  0.01000   to  0.03000",
               " Warning: standard deviations are not fully specified ",
               " Angular units have been multiplied by     0.100"}});
}

TEST(VardProgramTest, EstimatedErrorsAndJoinedPoints) {
    const std::string data = "long curve without errors\n" + data_lines(600, 0.005, 0.0005, 50.0, false);
    run_case({"joined",
              {{"vard.cfg", configuration({})}, {"data.dat", data}},
              "",
              0,
              {banner + run_header_block(1, "long curve without errors") + smoothed_errors + joined_block("300") +
               input_files_block("data.dat")},
              {" Estimating standard deviations. Please wait ...",
               "  *** Input data points joined to optimize the performance "}});
}

TEST(VardProgramTest, TwoJobsWriteOneOutputFileWithTwoBanners) {
    // Without a NEXTJOB record the table asks it. The second job asks for its data file and,
    // for new conditions, offers the skips, the scale and the kernel again: blank answers take
    // them.
    run_case({"two jobs",
              {{"vard.cfg", configuration({}, false)},
               {"data.dat", "job one\n" + data_lines(40, 0.01, 0.005, 50.0, true)},
               {"second.dat", "job two\n" + data_lines(40, 0.01, 0.005, 45.0, true)}},
              "Y\nsecond.dat\n\n\n\n\n\nN\n",
              0,
              {banner + run_header_block(1, "job one") + input_files_block("data.dat"),
               banner + run_header_block(1, "job two") + input_files_block("second.dat")},
              {}});
}

TEST(VardProgramTest, DataBeyondTheCapacityAreCutAndSaidSo) {
    const std::string cut_line =
        "  Only the first 5000 data points of both runs are read; the rest is ignored.";
    run_case({"one run beyond the capacity",
              {{"vard.cfg", configuration({})}, {"data.dat", "big\n" + data_lines(5003, 0.001, 0.0001, 50.0, true)}},
              "",
              0,
              {banner + run_header_block(1, "big") + joined_block("500") + input_files_block("data.dat")},
              {cut_line, " Number of points in the run is 5000"}});
    // The first run fills the curve: the second run finds no room and stays empty.
    run_case({"second run without room",
              {{"vard.cfg", configuration({{"INPUT2", "b.dat"}})},
               {"data.dat", "full\n" + data_lines(5000, 0.001, 0.0001, 50.0, true)},
               {"b.dat", "no room\n" + data_lines(10, 0.6, 0.01, 50.0, true)}},
              "",
              0,
              {banner + run_header_block(1, "full") + run_header_block(2, "no room") + joined_block("250") +
               input_files_block("data.dat + b.dat")},
              {cut_line, " Total number of input data points read is 5000"}});
}

TEST(VardProgramTest, UnusableFilesAreAskedForAgain) {
    // With the console input at its end, asking again ends the program with status 2.
    const std::string no_data_line = "  No data found on the first data file.";
    run_case({"no data in the first file",
              {{"vard.cfg", configuration({})}, {"data.dat", "only words\nno numbers here\n1 2\n"}},
              "",
              2,
              {},
              {no_data_line}});
    run_case({"a data file that cannot be read",
              {{"vard.cfg", configuration({{"INPUT1", "folder"}})}, {"folder/x", ""}},
              "",
              2,
              {},
              {"  Error reading data file, please check it."}});
    run_case({"a data file that cannot be opened",
              {{"vard.cfg", configuration({{"INPUT1", "missing.dat"}})}},
              "",
              2,
              {},
              {"  Invalid input parameter  INPUT1 "}});
    run_case({"an end skip that leaves no point",
              {{"vard.cfg", configuration({{"NSKIP2", "5"}})},
               {"data.dat", "five\n" + data_lines(5, 0.01, 0.01, 50.0, true)}},
              "",
              2,
              {},
              {"  Invalid input parameter  NSKIP2 "}});
}

TEST(VardProgramTest, DataFileWithoutATitleLineEndsTheProgram) {
    const std::string directory = make_directory("vard");
    write_file(directory + "vard.cfg", configuration({}));
    write_file(directory + "data.dat", "");
    const testing_support::ProgramRun run = run_program(VARD_PROGRAM, directory, "/dev/null");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_FALSE(run.errors.empty());
    // The job stopped before it ran: its output file holds nothing of it.
    EXPECT_EQ(read_file(directory + "vard.out"), "");
    testing_support::remove_run_files(directory);
}

TEST(VardProgramTest, InputDataPlotEndsWithoutADisplayAndLeavesThePrinterFile) {
    // Two overlapping runs of a sphere of radius 50 A; the later plots are off, so the printer
    // file is the input plot's.
    const std::string directory = make_directory("vard");
    write_file(directory + "vard.cfg", configuration({{"PLOINP", "Yes"}, {"INPUT2", "b.dat"}}));
    write_file(directory + "data.dat",
               "first \"run\"; set output '|touch hacked'\n" + data_lines(50, 0.01, 0.002, 50.0, true));
    write_file(directory + "b.dat", "second run\n" + data_lines(50, 0.05, 0.002, 50.0, false));
    const testing_support::ProgramRun run = run_program(VARD_PROGRAM, directory, "/dev/null");

    EXPECT_EQ(run.exit_status, 0) << run.console << run.errors;
    EXPECT_NE(read_file(directory + "vard.out").find("Final results"), std::string::npos);
    EXPECT_EQ(read_file(directory + "gnu-capture").substr(0, 4), "%!PS");
    EXPECT_FALSE(std::filesystem::exists(directory + "hacked"));
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("kqgnu")) << entry.path();
    }
    EXPECT_EQ(run.console.find("ERROR running Gnuplot"), std::string::npos) << run.console;
    testing_support::remove_run_files(directory);
}

}  // namespace
}  // namespace vard
