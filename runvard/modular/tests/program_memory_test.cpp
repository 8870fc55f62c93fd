// Whole-program tests of the modular runvard when memory runs out: under a bound on its address
// space (RLIMIT_AS) the run ends with the memory message and the engine's status, whichever run
// of the search lacked the memory, and never with another Dmax.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "program_support.hpp"
#include "test_support/program_run.hpp"
#include "test_support/sphere_curve.hpp"

namespace runvard_modular_test {
namespace {

using test_support::file_exists;
using test_support::TempFolder;

// The run's status for vard5::out_of_memory (-12), as an exit status.
constexpr int out_of_memory_exit = 244;

struct MemoryCase {
    const char* name;
    long kibibytes;  // the bound on the address space
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

class MemoryBound : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryBound, EndsTheRunWithTheMemoryMessage) {
    if (test_support::sanitized_build) GTEST_SKIP() << "the address sanitizer reserves more address space than any bound that shows the fault";
    const MemoryCase& c = GetParam();
    TempFolder folder("runvard_modular");
    // A sphere of radius 40 (Rg 30.98) in 5000 points: the trials of small Dmax keep every
    // point in their Shannon range and need the most memory.
    test_support::write_sphere_curve(folder.file("sphere.dat"), 40.0, 5000);
    test_support::RunSettings settings;
    settings.address_space_limit = c.kibibytes * 1024;
    const test_support::ProgramRun run =
        run_runvard_with(folder.path(), {"-r", std::to_string(std::sqrt(0.6) * 40.0), "sphere.dat", "-o", "o.out"},
                         settings);
    EXPECT_EQ(run.status, out_of_memory_exit) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, " error: the memory that the run needs could not be had\n");
    EXPECT_FALSE(file_exists(folder.file("o.out")));
}

// Bounds measured on this curve, in KiB as ulimit -v takes them: below about 28000 no run of
// the search gets its memory; from about 30000 to 46000 the trials of small Dmax fail while
// those of larger Dmax and the final run at the Dmax they choose succeed (a search that left
// the failed trials out answered Dmax 102 to 134 there instead of 93); above that every run
// succeeds.
INSTANTIATE_TEST_SUITE_P(Cases, MemoryBound,
                         testing::Values(MemoryCase{"some_trials_lack_memory", 38000},
                                         MemoryCase{"every_run_lacks_memory", 12000}),
                         [](const testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runvard_modular_test
