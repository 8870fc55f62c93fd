/*
 * Death tests that run each system kind's query_parameters in a child process, with answers read
 * from a file through the console. In each case the child prints rmin, rmax, rad56 and power after
 * the questions and exits with 0. The parent compares its whole stdout with the expected prompts
 * followed by those fields, so both the number of times each question is asked and the values kept
 * are fixed. A second test checks that running out of input ends the child with status 1 after the
 * prompts shown so far.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console_answers.hpp"
#include "system_kinds.hpp"

// Every kind's questions for its size range and extra parameter, answered from a file.

namespace vard5 {
namespace {

using testing_support::answers_file;
using testing_support::one_line_prompt;
using testing_support::use_console;

// A question shown `times` times.
std::string asked(const std::string& question, int times = 1) {
    std::string printed;
    // A rejected answer shows the same prompt again, so a question asked three times appears three
    // times in the output.
    for (int i = 0; i < times; ++i) printed += one_line_prompt(question);
    return printed;
}

// The optional minimum questions show a default of 0.00, and a blank answer takes 0.0.
std::string with_default(const std::string& question) { return question + " (default: 0.00)"; }

std::string fields(double rmin, double rmax, double rad56, int power) {
    char text[160];
    // %.17g prints enough digits to give back the same double, so the text comparison is an exact
    // comparison of the values.
    std::snprintf(text, sizeof text, "[%.17g %.17g %.17g %d]", rmin, rmax, rad56, power);
    return text;
}

struct question_case {
    std::string name;
    int job;
    std::string input;
    std::string printed;  // every prompt shown
    double rmin;
    double rmax;
    double rad56;
    int power;
};

TEST(SystemQuestionsDeathTest, AskUntilEachAnswerIsANumberWithinItsBounds) {
    const std::string diameter = "Maximum particle diameter for p(r)?";
    const std::string min_sphere = with_default("Minimum sphere radius for p(r)?");
    const std::string max_sphere = "Maximum sphere radius for p(r)?";
    const std::string min_height = with_default("Minimum height of cylinder?");
    const std::string max_height = "Maximum height of cylinder?";
    const std::string radius = "Cylinder radius?";
    const std::string min_shell = with_default("Minimum outer shell radius?");
    const std::string max_shell = "Maximum outer shell radius?";
    const std::string thickness = "Relative shell thickness [0.0, 1.0]?";
    // Job 0 rejects a blank answer, a value below rmin, a word and inf, then accepts "80 # Dmax"
    // and ignores the text after the number. Job 5 rejects a radius of -1, and job 6 stores the
    // shell thickness in rad56.
    const question_case cases[] = {
        {"job 0", 0, "80\n", asked(diameter), 0.0, 80.0, 0.0, 0},
        {"job 0: blank, below rmin, not a number, infinite", 0, "\n-5\nabc\ninf\n80 # Dmax\n", asked(diameter, 5),
         0.0, 80.0, 0.0, 0},
        {"job 0: rmax equal to rmin is within the bound", 0, "0\n", asked(diameter), 0.0, 0.0, 0.0, 0},
        {"job 1: blank minimum takes 0.0", 1, "\n30\n", asked(min_sphere) + asked(max_sphere), 0.0, 30.0, 0.0, 3},
        {"job 1: maximum below the minimum is asked again", 1, "10\n5\n30\n",
         asked(min_sphere) + asked(max_sphere, 2), 10.0, 30.0, 0.0, 3},
        {"job 1: negative minimum is asked again", 1, "-1\n2\n3\n", asked(min_sphere, 2) + asked(max_sphere), 2.0,
         3.0, 0.0, 3},
        {"job 3", 3, "50\n", asked("Maximum particle thickness for p(r)?"), 0.0, 50.0, 0.0, 0},
        {"job 4", 4, "40\n", asked("Maximum diameter of particle cross-section?"), 0.0, 40.0, 0.0, 0},
        {"job 5", 5, "\n100\n-1\n20\n", asked(min_height) + asked(max_height) + asked(radius, 2), 0.0, 100.0, 20.0,
         1},
        {"job 6: thickness 0 gives power 2", 6, "\n30\n0\n", asked(min_shell) + asked(max_shell) + asked(thickness),
         0.0, 30.0, 0.0, 2},
        {"job 6: thickness 0.5 gives power 4", 6, "10\n30\n0.5\n",
         asked(min_shell) + asked(max_shell) + asked(thickness), 10.0, 30.0, 0.5, 4},
        {"job 6: thickness outside [0, 1] is asked again", 6, "\n30\n1.5\n-0.1\n1\n",
         asked(min_shell) + asked(max_shell) + asked(thickness, 3), 0.0, 30.0, 1.0, 4},
    };
    for (const question_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = answers_file(c.input);
        // EXPECT_EXIT runs the block in a child process, so redirecting the console and calling
        // exit leave the test process untouched.
        EXPECT_EXIT(
            {
                use_console(answers);
                std::unique_ptr<system_type> system;
                // Values that the questions must replace or reset.
                if (!allocate_system(system, c.job, 7.0, 9.0, 3.0)) std::abort();
                system->query_parameters();
                std::printf("%s", fields(system->rmin, system->rmax, system->rad56, system->power).c_str());
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(c.printed + fields(c.rmin, c.rmax, c.rad56, c.power)));
    }
}

// Input ends at the first prompt, after one rejected answer, or before the job-5 cylinder radius.
// Each time the child exits with 1, having printed only the prompts asked so far.
TEST(SystemQuestionsDeathTest, EndOfInputEndsTheProgramWithStatus1) {
    const struct {
        int job;
        std::string input;
        std::string printed;
    } cases[] = {
        {0, "", asked("Maximum particle diameter for p(r)?")},
        {0, "abc\n", asked("Maximum particle diameter for p(r)?", 2)},
        {5, "\n100\n",
         asked(with_default("Minimum height of cylinder?")) + asked("Maximum height of cylinder?") +
             asked("Cylinder radius?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string answers = answers_file(c.input);
        EXPECT_EXIT(
            {
                use_console(answers);
                std::unique_ptr<system_type> system;
                if (!allocate_system(system, c.job)) std::abort();
                system->query_parameters();
                std::exit(0);
            },
            testing::ExitedWithCode(1), testing::Eq(c.printed));
    }
}

}  // namespace
}  // namespace vard5
