// Whole-program tests of the classic runvard under a bound on its open descriptors (RLIMIT_NOFILE,
// as "ulimit -n" sets it): a run whose trials cannot open their files ends with a message that
// names the system's cause and status 1, as one short of memory does, never with "Cannot define
// Dmax" as if no trial had found a Dmax in the data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_support.hpp"

namespace runvard_test {
namespace {

struct OpenFilesCase {
    const char* name;
    long limit;  // the bound on the descriptors
    int status;
    std::string err;
};

void PrintTo(const OpenFilesCase& c, std::ostream* out) { *out << c.name; }

class OpenFilesBound : public testing::TestWithParam<OpenFilesCase> {};

TEST_P(OpenFilesBound, EndsTheRunWithTheSystemsCause) {
    if (test_support::sanitized_build) GTEST_SKIP() << "the sanitizers' runtime checks need descriptors of their own";
    const OpenFilesCase& c = GetParam();
    TempFolder folder;
    write_sphere_curve(folder.file("sphere.dat"), 40.0);
    write_file(folder.file("c.out"), "an earlier output\n");
    test_support::RunSettings settings;
    settings.open_files_limit = c.limit;
    const ProgramRun run = run_runvard_with(folder.path(), {"-r", "30.98", "sphere.dat", "-o", "c.out"}, settings);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"c.out", "sphere.dat"}));
    if (c.status == 0) {
        EXPECT_TRUE(run.out.starts_with(" Dmax = ")) << run.out;
        EXPECT_NE(read_file(folder.file("c.out")), "an earlier output\n");
    } else {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(read_file(folder.file("c.out")), "an earlier output\n");
    }
}

// Beside the three standard streams, a trial holds the data file and the null device that takes
// its output, as the final run holds the data file and the new output file; the front end's
// loader holds only the data file. With 4 descriptors the loader reads the data but no trial
// opens its output (the scan used to end with "Cannot define Dmax", status 3); with 5 the run
// has all it needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFilesBound,
    testing::Values(OpenFilesCase{"no_trial_opens_its_output", 4, 1,
                                  " error: a trial run failed: the system could not open a file that the job needs: "
                                  "Too many open files\n"},
                    OpenFilesCase{"enough_for_every_run", 5, 0, ""}),
    [](const testing::TestParamInfo<OpenFilesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runvard_test
