#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/configuration.hpp"
#include "support/console.hpp"
#include "support/files.hpp"
#include "test_support/program_run.hpp"
#include "test_support/sphere_curve.hpp"

// The VARD program when memory runs out: under a bound on its address space (RLIMIT_AS) a job
// that cannot have its memory ends the program with a message that names the cause and status 1,
// not by a signal, and leaves the output file as it was.

namespace vard {
namespace {

TEST(MemoryBound, AJobWithoutItsMemoryEndsTheProgramWithItsMessage) {
    if (test_support::sanitized_build) GTEST_SKIP() << "the address sanitizer reserves more address space than any bound that shows the fault";
    const std::string directory = testing_support::make_directory("memory");
    testing_support::write_file(directory + "vard.cfg",
                                testing_support::configuration("A job short of memory",
                                                               testing_support::quick_job_settings, {}));
    // A sphere of radius 40 in 5000 points, the most the engine reads: measured in KiB as
    // ulimit -v takes them, its job runs from about 10000 on and fails from about 6600 up to there.
    test_support::write_sphere_curve(directory + "data.dat", 40.0, 5000);
    testing_support::write_file(directory + "vard.out", "an earlier output\n");
    test_support::RunSettings settings;
    settings.address_space_limit = 8200L * 1024;
    const test_support::ProgramRun run =
        test_support::run_program_with(VARD_PROGRAM, directory, {VARD_PROGRAM}, settings);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "STOP VARD: the memory that the job needs could not be had\n");
    EXPECT_EQ(testing_support::read_file(directory + "vard.out"), "an earlier output\n");
    EXPECT_EQ(test_support::files_in(directory), (std::vector<std::string>{"data.dat", "vard.cfg", "vard.out"}));
}

}  // namespace
}  // namespace vard
