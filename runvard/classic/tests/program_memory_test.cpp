// Whole-program tests of the classic runvard when memory runs out: under a bound on its address
// space (RLIMIT_AS) a run whose trials or final run cannot have their memory ends with a message
// that names the cause and status 1, never with "Cannot define Dmax" or another engine failure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_support.hpp"

namespace runvard_test {
namespace {

struct MemoryCase {
    const char* name;
    long kibibytes;  // the bound on the address space
    bool dmax_line;  // whether the scan found Dmax and printed its line before the final run
    std::string err;
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

class MemoryBound : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryBound, EndsTheRunWithTheMemoryMessage) {
    if (test_support::sanitized_build) GTEST_SKIP() << "the address sanitizer reserves more address space than any bound that shows the fault";
    const MemoryCase& c = GetParam();
    TempFolder folder;
    // A sphere of radius 40 (Rg 30.98) in 5000 points, the most the engine reads.
    write_sphere_curve(folder.file("sphere.dat"), 40.0, 5000);
    write_file(folder.file("c.out"), "an earlier output\n");
    test_support::RunSettings settings;
    settings.address_space_limit = c.kibibytes * 1024;
    const ProgramRun run = run_runvard_with(folder.path(), {"-r", "30.98", "sphere.dat", "-o", "c.out"}, settings);
    EXPECT_EQ(run.status, 1);
    // The Dmax line alone, or nothing: no result line of the final run.
    if (c.dmax_line) {
        EXPECT_TRUE(run.out.starts_with(" Dmax = ") && run.out.find('\n') == run.out.size() - 1) << run.out;
    } else {
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(read_file(folder.file("c.out")), "an earlier output\n");
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"c.out", "sphere.dat"}));
}

// Bounds measured on this curve, in KiB as ulimit -v takes them: from about 6800 to 7900 no trial
// gets its memory (the scan used to end with "Cannot define Dmax"); from about 8000 to 9000 the
// trials get theirs but the final run, which writes the output file, does not (it used to fail as
// a job the engine cannot run); above that the run succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryBound,
    testing::Values(MemoryCase{"no_trial_has_memory", 7400, false,
                               " error: the memory that the run needs could not be had\n"},
                    MemoryCase{"the_final_run_has_none", 8500, true,
                               " error: the final run at Dmax failed (the memory that the job needs could not be "
                               "had); no output file c.out\n"}),
    [](const testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runvard_test
