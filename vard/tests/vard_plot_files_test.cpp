#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/configuration.hpp"
#include "support/console.hpp"
#include "support/engine_run.hpp"
#include "test_support/sphere_curve.hpp"

// The files of a plot (its scripts, its plot file, one data file per curve and gnuplot's printer
// output gnu-capture) have fixed names in the run's folder. A file of the run found under one of
// them, by that name or another, is left out of the plot and kept as it was; the run goes on.

namespace vard {
namespace {

namespace fs = std::filesystem;

using testing_support::Settings;
using testing_support::read_file;
using testing_support::write_file;

// A quick job with 12 knots; NEXTJOB is "No" unless the console answers it.
std::string configuration(const Settings& changes, bool with_next_job = true) {
    const Settings base = testing_support::with_changes(testing_support::quick_job_settings, {{"NREAL", "12"}});
    return testing_support::configuration("Files of the plots", base, changes, with_next_job);
}

// The criteria parameters as the engine starts with them.
const std::string expert_parameters = " Parameter    DISCRP    OSCILL    STABIL    SYSDEV    POSITV    VALCEN\n"
                                      " Weight        1.000     3.000     3.000     3.000     1.000     1.000\n"
                                      " Sigma         0.300     0.600     0.120     0.120     0.120     0.120\n"
                                      " Ideal         0.700     1.100     0.000     1.000     1.000     0.950\n";

// How the file of the run comes to be.
enum class Made {
    sphere_curve,       // the test writes a data file of 40 points there
    expert_parameters,  // the test writes the criteria parameters there
    by_the_run,         // the run writes it
};

// How a case shows that the file of the run is whole after it.
enum class Kept {
    unchanged,   // the file the test made holds what it held
    kernel,      // the kernel file the job wrote is read back by a later run
    job_output,  // the output file of the run's first job holds that job's results
};

struct PlotFileCase {
    std::string name;
    Settings settings;      // changes to the quick job
    std::string answers;    // the console's answers
    std::string file;       // the file of the run
    Made made;
    std::string plot_name;  // the plot file's name that leads to it (a hard link when not `file`)
    Kept kept;
};

void PrintTo(const PlotFileCase& c, std::ostream* out) { *out << c.name; }

// The ALPHA 0 job waits in the results menu: a blank line accepts the solution.
const Settings result_plots = {{"ALPHA", "0"}, {"PLORES", "Yes"}};

std::vector<PlotFileCase> plot_file_cases() {
    Settings expert_file = result_plots;
    expert_file.emplace_back("EXPERT", "kqgnu002.tmp");
    // OUTPUT is asked in each job: the first job writes kqgnu001.tmp; the second, on the same
    // conditions and data, plots its input and writes two.out.
    const Settings two_jobs = {{"PLOINP", "Yes"}, {"OUTPUT", " "}};
    return {
        {"DataFileUnderACurvesName", {{"INPUT1", "kqgnu001.tmp"}, {"PLOINP", "Yes"}}, "", "kqgnu001.tmp",
         Made::sphere_curve, "kqgnu001.tmp", Kept::unchanged},
        {"DataFileUnderThePrinterOutputsName", {{"INPUT1", "gnu-capture"}, {"PLOINP", "Yes"}}, "", "gnu-capture",
         Made::sphere_curve, "gnu-capture", Kept::unchanged},
        {"DataFileWithAnotherNameOfACurve", {{"INPUT1", "data.dat"}, {"PLOINP", "Yes"}}, "", "data.dat",
         Made::sphere_curve, "kqgnu001.tmp", Kept::unchanged},
        {"KernelFileUnderThePlotFilesName", testing_support::with_changes(result_plots, {{"KERNEL", "kqgnuplo.tmp"}}),
         "\n", "kqgnuplo.tmp", Made::by_the_run, "kqgnuplo.tmp", Kept::kernel},
        {"KernelFileUnderThePrinterOutputsName",
         testing_support::with_changes(result_plots, {{"KERNEL", "gnu-capture"}}), "\n", "gnu-capture",
         Made::by_the_run, "gnu-capture", Kept::kernel},
        {"ExpertFileUnderACurvesName", expert_file, "\n", "kqgnu002.tmp", Made::expert_parameters, "kqgnu002.tmp",
         Kept::unchanged},
        {"OutputFileOfAnEarlierJobUnderACurvesName", two_jobs, "kqgnu001.tmp\nS\ndata.dat\ntwo.out\nN\n",
         "kqgnu001.tmp", Made::by_the_run, "kqgnu001.tmp", Kept::job_output},
    };
}

class PlotFiles : public testing::TestWithParam<PlotFileCase> {};

TEST_P(PlotFiles, LeaveAFileOfTheRunAsItWas) {
    const PlotFileCase& c = GetParam();
    const std::string folder = testing_support::make_directory("plots");
    const bool answers_next_job = c.kept != Kept::job_output;
    write_file(folder + "vard.cfg", configuration(c.settings, answers_next_job));
    // The quick job reads data.dat unless INPUT1 names the file of the run.
    test_support::write_sphere_curve(folder + "data.dat", 50.0, 40);
    if (c.made == Made::sphere_curve) test_support::write_sphere_curve(folder + c.file, 50.0, 40);
    if (c.made == Made::expert_parameters) write_file(folder + c.file, expert_parameters);
    if (c.plot_name != c.file) fs::create_hard_link(folder + c.file, folder + c.plot_name);
    const std::string before = read_file(folder + c.file);
    const std::string answers = testing_support::scratch_path("answers");
    write_file(answers, c.answers);

    const testing_support::ProgramRun run = testing_support::run_program(VARD_PROGRAM, folder, answers);

    EXPECT_EQ(run.exit_status, 0) << run.console << run.errors;
    const std::string refusal = "  GNUPLOT --E-: " + c.plot_name + " is a file of the run, not written\n";
    EXPECT_NE(run.console.find(refusal), std::string::npos) << run.console;
    EXPECT_TRUE(fs::exists(folder + c.plot_name)) << "the plot deleted the file";
    switch (c.kept) {
        case Kept::unchanged:
            EXPECT_EQ(read_file(folder + c.file), before);
            break;
        case Kept::kernel: {
            write_file(folder + "vard.cfg", configuration({{"LKERN", "Yes"}, {"KERNEL", c.file}}));
            const testing_support::ProgramRun reread =
                testing_support::run_program(VARD_PROGRAM, folder, "/dev/null");
            EXPECT_EQ(reread.exit_status, 0) << reread.console << reread.errors;
            EXPECT_NE(reread.console.find("is read"), std::string::npos) << reread.console;
            break;
        }
        case Kept::job_output:
            EXPECT_NE(read_file(folder + c.file).find("Real space: Rg = "), std::string::npos);
            break;
    }
    // Every file the plots did write is gone.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("kqgnu")) {
            EXPECT_EQ(name, c.plot_name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotFiles, testing::ValuesIn(plot_file_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vard
