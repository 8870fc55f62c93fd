// Whole-program tests of tolmar when memory runs out: under a bound on its address space
// (RLIMIT_AS) a data file whose analysis cannot have its memory ends the run with a message that
// names the file and status 1, rather than going by as one file without a result among others or
// ending the process by a signal; an earlier result file stays as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_support.hpp"
#include "test_support/sphere_curve.hpp"

namespace {

using namespace tolmar_test;

TEST(MemoryBound, AFileWhoseAnalysisHasNoMemoryEndsTheRun) {
    if (test_support::sanitized_build) GTEST_SKIP() << "the address sanitizer reserves more address space than any bound that shows the fault";
    TempFolder folder;
    // Spheres of radius 40 in 300 and in 10000 points: measured in KiB as ulimit -v takes them,
    // the small one is analysed from about 6000 on, the large one from about 17400 on.
    test_support::write_sphere_curve(folder.file("small.dat"), 40.0, 300);
    test_support::write_sphere_curve(folder.file("large.dat"), 40.0, 10000);
    write_file(folder.file("results.txt"), "earlier results\n");
    test_support::RunSettings settings;
    settings.address_space_limit = 12000L * 1024;
    const ProgramRun run =
        run_tolmar_with(folder.path(), {"-o", "results.txt", "small.dat", "large.dat", "small.dat"}, settings);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error: out of memory while analysing 'large.dat'.\n");
    EXPECT_EQ(read_file(folder.file("results.txt")), "earlier results\n");
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"large.dat", "results.txt", "small.dat"}));
}

}  // namespace
