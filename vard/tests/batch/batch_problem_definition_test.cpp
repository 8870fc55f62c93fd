/*
 * Checks define_problem in the batch build. The fixture extends LoadedTableTest and answers the
 * keywords the batch call sets before every job. Each test runs define_problem on its own
 * EngineSession while capturing stdout. Tests check that the console stays empty, the problem
 * sizes, that no kernel file is written, and the text output() collects for the output file. An
 * unusable value throws KeywordUnanswerable rather than prompting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/loaded_table.hpp"
#include "../support/problem_job.hpp"
#include "problem_definition.hpp"
#include "util/build_variant.hpp"

// The problem definition and kernel set-up in the batch form of the engine: at most 101 knots,
// nothing on the console, no kernel-storage file, and no question ever waits for an answer.

namespace vard {
namespace {

class BatchProblemDefinitionTest : public testing_support::LoadedTableTest {
protected:
    void SetUp() override {
        LoadedTableTest::SetUp();
        // What the batch call sets before every job.
        for (const auto& [keyword, value] : std::vector<std::pair<std::string, std::string>>{
                 {"JOBTYP", "0"}, {"RMIN", "0"}, {"RMAX", "80"}, {"LZRMIN", "Yes"}, {"LZRMAX", "Yes"},
                 {"AH1", "0"}, {"LH1", "0"}, {"AW1", "0"}, {"LW1", "0"}}) {
            answer(keyword, value);
        }
    }

    // Returns the captured console text, so tests can assert that nothing reached stdout.
    std::string define(JobState& job) {
        testing::internal::CaptureStdout();
        define_problem(session_, job);
        return testing::internal::GetCapturedStdout();
    }

    EngineSession session_;
};

const std::string conditions_and_heading =
    "           Condition P(rmin) = 0 is used. \n           Condition P(rmax) = 0 is used. \n"
    "\n          Experimental conditions for the first run\n          -----------------------------------------\n";

TEST_F(BatchProblemDefinitionTest, BuildSwitches) {
    EXPECT_EQ(util::build_variant().real_space_point_limit, 101);
    EXPECT_FALSE(util::build_variant().kernel_storage_file);
    // With 200 points the default is capped at the 101 limit; with 100 points it is 81.
    EXPECT_EQ(default_real_space_points(200), 101);
    EXPECT_EQ(default_real_space_points(100), 81);
}

TEST_F(BatchProblemDefinitionTest, DefaultKnotsWithoutConsoleOrKernelFile) {
    JobState job;
    job.curve = testing_support::sphere_curve(200, 0.002);
    EXPECT_EQ(define(job), "");
    EXPECT_EQ(job.problem.nr, 101);
    EXPECT_EQ(job.problem.nf, 99);
    // The design matrix holds nf times the curve's 200 points.
    EXPECT_EQ(job.problem.design_matrix.size(), 99u * 200u);
    // No kern.bin appears, even though the table's KERNEL default names that file.
    EXPECT_FALSE(std::filesystem::exists("kern.bin"));
    EXPECT_TRUE(job.kernel_file.empty());
    EXPECT_EQ(output(), conditions_and_heading);
}

TEST_F(BatchProblemDefinitionTest, MessagesGoOnlyIntoTheOutputFile) {
    answer("NREAL", "150");
    answer("RMAX", "2000");
    JobState job;
    job.curve = testing_support::sphere_curve(200, 0.002);
    EXPECT_EQ(define(job), "");
    EXPECT_EQ(job.problem.nr, 101);
    // NREAL 150 exceeds the 101 limit and is cut with a message. RMAX 2000 with the curve built
    // from 0.002 gives the 4.000 in the Pi warning.
    EXPECT_EQ(output(),
              "           Condition P(rmin) = 0 is used. \n           Condition P(rmax) = 0 is used. \n"
              "\n Warning: Dmax*Smin =  4.000   is greater than Pi !\n\n"
              "\n     Number of real space points  is too large! Modified to NR = 101\n\n"
              "\n          Experimental conditions for the first run\n          -----------------------------------------\n");
}

TEST_F(BatchProblemDefinitionTest, AnUnusableValueIsNeverAskedFor) {
    answer("RMAX", "-5");
    JobState job;
    job.curve = testing_support::sphere_curve(200, 0.002);
    testing::internal::CaptureStdout();
    // A negative RMAX throws at once, with nothing printed.
    EXPECT_THROW(define_problem(session_, job), KeywordUnanswerable);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace vard
