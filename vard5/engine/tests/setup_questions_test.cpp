/*
 * Checks the interactive questions of the wavelength and slit smearing profiles, slit collimation
 * and the beam-profile spot function, fed with piped answers. Each case runs in a death-test
 * child, which points the console at an answers file through use_console and asks its questions.
 * It then prints the values read and exits with status 0. The expected output is therefore the
 * exact run of prompts followed by those values. A prompt repeated in the expected text means the
 * answer before it was refused and asked again. Running out of answers must end the child with
 * status 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console_answers.hpp"
#include "slit_collimation.hpp"
#include "smearing_profile.hpp"
#include "smearing_systems.hpp"
#include "spot_function.hpp"
#include "test_support/program_run.hpp"
#include "util/channels.hpp"

// The setups' and profiles' questions on piped answers, asked in death-test children.

namespace vard5 {
namespace {

using testing_support::answers_file;
using testing_support::one_line_prompt;
using testing_support::use_console;

// The prompts as one_line_prompt renders them, to be concatenated into the expected output.
std::string fwhm_prompt() { return one_line_prompt("FWHM of wavelength distribution [0.0-1.0)? (default: 0.00)"); }
std::string a_prompt() { return one_line_prompt("Slit parameter A? (default: 0.00)"); }
std::string l_prompt() { return one_line_prompt("Slit parameter L? (default: 0.00)"); }
std::string file_prompt() { return one_line_prompt("Beam profile file name?"); }

// Builds the text of a prompt asked count times, for answers that are refused and asked again.
std::string repeated(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

// Prints what the child found and ends it, so that the death test sees it.
[[noreturn]] void report(const char* format, double a, double b, int n) {
    (void)util::flush_channel(util::console_output);
    // The console channel is flushed first, so the prompts precede the report in stdout.
    // EXPECT_EXIT compares the two in that order.
    std::printf(format, a, b, n);
    std::fflush(stdout);
    // A clean exit with status 0 tells EXPECT_EXIT that the questions ended normally.
    std::exit(0);
}

struct wavelength_case {
    std::string name;
    std::string input;
    // How many times the question is printed, counting each refused answer.
    int prompts;
    double fwhm;
    // The n() the profile must report. In these cases a spread of 0 gives 1, 0.1 gives 21, 0.5
    // gives 101 and 0.999999 gives 201.
    int nodes;
};

TEST(SmearingQuestionsDeathTest, WavelengthSpread) {
    const wavelength_case cases[] = {
        {"blank answer takes the default", "\n", 1, 0.0, 1},
        {"comment-only answer takes the default", "# none\n", 1, 0.0, 1},
        {"a spread", "0.1\n", 1, 0.1, 21},
        {"largest spread", "0.999999\n", 1, 0.999999, 201},
        {"1.0, below 0 and words are asked again", "1.0\n-0.1\nabc\n0.5\n", 4, 0.5, 101},
    };
    for (const wavelength_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = answers_file(c.input);
        char expected[64];
        // fwhm is printed twice only because report takes two doubles and an int.
        std::snprintf(expected, sizeof expected, "[%.6f %.6f %d]", c.fwhm, c.fwhm, c.nodes);
        EXPECT_EXIT(
            {
                use_console(answers);
                wavelength_smearing wavelength;
                wavelength.query_parameters();
                report("[%.6f %.6f %d]", wavelength.fwhm(), wavelength.fwhm(), wavelength.n());
            },
            testing::ExitedWithCode(0), testing::Eq(repeated(fwhm_prompt(), c.prompts) + expected));
    }
}

struct slit_case {
    std::string name;
    std::string input;
    std::string printed;
    double a;
    double l;
    int nodes;
};

TEST(SmearingQuestionsDeathTest, SlitParameters) {
    const slit_case cases[] = {
        {"blank answers take 0", "\n\n", a_prompt() + l_prompt(), 0.0, 0.0, 1},
        {"a trapezoid", "0.05\n0.02\n", a_prompt() + l_prompt(), 0.05, 0.02, 8},
        {"L above A is asked again", "0.05\n0.06\n0.02\n", a_prompt() + l_prompt() + l_prompt(), 0.05, 0.02, 8},
        {"L above a default A is asked again", "\n0.1\n\n", a_prompt() + l_prompt() + l_prompt(), 0.0, 0.0, 1},
        {"negative or unreadable A is asked again", "-1\nx\n0.3\n0.3\n",
         a_prompt() + a_prompt() + a_prompt() + l_prompt(), 0.3, 0.3, 61},
    };
    for (const slit_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = answers_file(c.input);
        char expected[64];
        std::snprintf(expected, sizeof expected, "[%.6f %.6f %d]", c.a, c.l, c.nodes);
        EXPECT_EXIT(
            {
                use_console(answers);
                slit_smearing slit;
                slit.query_parameters();
                report("[%.6f %.6f %d]", slit.a(), slit.l(), slit.n());
            },
            testing::ExitedWithCode(0), testing::Eq(c.printed + expected));
    }
}

TEST(SmearingQuestionsDeathTest, SlitCollimationAsksWidthThenHeightThenSpread) {
    // Width A 0.1 and L 0.05, then height A 0.4 with a blank L taken as 0, then a spread of 0.2.
    const std::string answers = answers_file("0.1\n0.05\n0.4\n\n0.2\n");
    EXPECT_EXIT(
        {
            use_console(answers);
            slit_collimation slit;
            slit.query_parameters();
            (void)util::flush_channel(util::console_output);
            std::printf("[%g %g %g %g %g]", slit.width_profile.a(), slit.width_profile.l(), slit.height_profile.a(),
                        slit.height_profile.l(), slit.wavelength.fwhm());
            std::fflush(stdout);
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        testing::Eq(a_prompt() + l_prompt() + a_prompt() + l_prompt() + fwhm_prompt() + "[0.1 0.05 0.4 0 0.2]"));
}

TEST(SmearingQuestionsDeathTest, EndOfInputEndsWithStatusOne) {
    // One answer for five questions: the width's L question meets the end of input.
    const std::string answers = answers_file("0.1\n");
    EXPECT_EXIT(
        {
            use_console(answers);
            slit_collimation slit;
            slit.query_parameters();
            std::exit(0);
        },
        testing::ExitedWithCode(1), testing::Eq(a_prompt() + l_prompt()));
}

// ---------------------------------------------------------------------------------------
// The beam-profile file question

class SpotQuestionsDeathTest : public testing::Test {
protected:
    // A temporary folder holding the beam-profile files the questions read.
    test_support::TempFolder folder{"vard5_spot_questions"};
    // Writes a file in the test's folder and gives the name to answer with: relative to that
    // folder, as the question reads fewer columns than the folder's own path may take.
    std::string file(const std::string& name, const std::string& content) {
        test_support::write_file(folder.file(name), content);
        return name;
    }
    // Run in the child, before the questions: the test's folder becomes the current one.
    void enter_folder() const {
        // Aborting on failure ends the child with a signal, so a missing folder cannot pass as a
        // normal exit.
        if (::chdir(folder.path().c_str()) != 0) std::abort();
    }
};

TEST_F(SpotQuestionsDeathTest, AsksUntilAFileIsRead) {
    // good.dat ends with a wavelength section, so no spread question follows. bad.dat stops inside
    // its image.
    const std::string good = file("good.dat", "beam\n3 0.5\n1 1 1\n1 1 1\n1 1 1\nw\n3 0.9 0.1\n0 1 0\n");
    const std::string bad = file("bad.dat", "beam\n3 0.5\n1 1 1\n1 1 1\n");
    // Answers in turn: a file that does not exist, a blank name, the bad file and the good file.
    const std::string answers = answers_file("missing.dat\n\n" + bad + "\n" + good + "\n");
    const std::string refusal = " error: failed to parse beam profile\n";
    EXPECT_EXIT(
        {
            enter_folder();
            use_console(answers);
            spot_function spot;
            spot.query_parameters();
            report("[%g %g %d]", spot.step(), spot.wavelength.x0(), spot.n() * 10 + spot.wavelength.n());
        },
        testing::ExitedWithCode(0),
        // A name that is no readable file is asked again without a word; a blank name passes
        // that check and cannot be opened.
        testing::Eq(file_prompt() + file_prompt() + refusal + " : the file cannot be opened\n" + file_prompt() +
                    refusal + " " + bad + ": the file ends before the end of row 3 of the image\n" + file_prompt() +
                    "[0.5 0.9 33]"));
}

// A point beam and no spread: the kernel of point collimation.
TEST_F(SpotQuestionsDeathTest, FileWithoutWavelengthsIsFollowedByTheSpreadQuestion) {
    const std::string point = file("point.dat", "a point beam\n1\n1.0\n");
    // The point file, then a blank answer that takes the default spread.
    const std::string answers = answers_file(point + "\n\n");
    EXPECT_EXIT(
        {
            enter_folder();
            use_console(answers);
            spot_function spot;
            spot.query_parameters();
            testing_support::gaussian_system system;
            if (!spot.prepare(system, 0.01, 1.0, 2.0)) std::exit(2);
            double difference = 0.0;
            for (double s = 0.0; s <= 1.0; s += 0.05) {
                for (double r = 0.0; r <= 2.0; r += 0.25) {
                    // Largest gap between the spot's kernel and the system's point-collimation
                    // lookup at s r. The expected output requires it to be 0.
                    difference = std::max(difference, std::abs(spot.kernel_value(system, s, r) - system.kernel_lookup(s * r)));
                }
            }
            report("[%g %g %d]", spot.wavelength.x0(), difference, spot.n() * 10 + spot.wavelength.n());
        },
        testing::ExitedWithCode(0), testing::Eq(file_prompt() + fwhm_prompt() + "[1 0 11]"));
}

TEST_F(SpotQuestionsDeathTest, EndOfInputEndsWithStatusOne) {
    // The missing file is asked about again, and input ends at the second question.
    const std::string answers = answers_file("missing.dat\n");
    EXPECT_EXIT(
        {
            enter_folder();
            use_console(answers);
            spot_function spot;
            spot.query_parameters();
            std::exit(0);
        },
        testing::ExitedWithCode(1), testing::Eq(file_prompt() + file_prompt()));
}

}  // namespace
}  // namespace vard5
