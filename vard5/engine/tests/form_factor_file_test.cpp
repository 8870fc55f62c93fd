#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console_answers.hpp"
#include "test_support/program_run.hpp"
#include "vard5/system_kinds.hpp"

// The form-factor file of the arbitrary polydisperse system, written by the tests and read
// back, and refused when it is malformed.

namespace vard5 {
namespace {

using testing_support::answers_file;
using testing_support::one_line_prompt;
using testing_support::use_console;

// The values as (8E10.3) writes them, eight to a line.
std::string value_lines(const std::vector<double>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        char field[32];
        std::snprintf(field, sizeof field, "%10.3E", values[i]);
        text += field;
        if (i % 8 == 7 || i + 1 == values.size()) text += "\n";
    }
    return text;
}

std::string with_carriage_returns(const std::string& text) {
    std::string converted;
    for (char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return converted;
}

// 1.000, 0.990, 0.980, ...: values that (8E10.3) holds exactly as written.
std::vector<double> falling(int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back((1000 - 10 * i) / 1000.0);
    return values;
}

TEST(FormFactorFile, IsReadBackWithItsCountPowerAndStep) {
    const test_support::TempFolder folder("vard5_form_factor");
    const struct {
        std::string name;
        std::string first_line;
        std::string values;  // the value lines
        int count;
        int power;
        double step;
    } cases[] = {
        // Thirteen lines of eight values: the first 100 are taken.
        {"104 values for a count of 100", "100 2 0.05\n", value_lines(falling(104)), 100, 2, 0.05},
        {"commas in the first line", "16, 3, 0.1\n", value_lines(falling(16)), 16, 3, 0.1},
        {"first record over two lines", "16 0\n 0.25\n", value_lines(falling(16)), 16, 0, 0.25},
        {"lines end with CR LF", "9 1 0.5\r\n", with_carriage_returns(value_lines(falling(9))), 9, 1, 0.5},
        {"two values", "2 0 1.0\n", value_lines(falling(2)), 2, 0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("form.dat");
        test_support::write_file(path, c.first_line + c.values);
        arbitrary_polydisperse system;
        std::string problem;
        ASSERT_TRUE(system.read_form_factor_file(path + "   ", problem)) << problem;
        EXPECT_EQ(system.form_count(), c.count);
        EXPECT_EQ(system.power, c.power);
        EXPECT_EQ(system.form_step, c.step);
        EXPECT_EQ(system.form_factor_file, path);
        const std::vector<double> expected = falling(c.count);
        ASSERT_EQ(system.form_table.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(system.form_table[i], expected[i]) << i;
    }
}

TEST(FormFactorFile, MalformedFilesAreRefusedWithTheReasonAndLeaveTheSystemAlone) {
    const test_support::TempFolder folder("vard5_form_factor");
    const std::string eight = value_lines(falling(8));
    const struct {
        std::string name;
        std::string content;
        std::string problem;
    } cases[] = {
        {"empty file", "", "its first line must hold the number of values, the power of r and the step"},
        {"count not a number", "abc 2 0.05\n" + eight,
         "its first line must hold the number of values, the power of r and the step"},
        {"first record incomplete", "8 2\n", "its first line must hold the number of values, the power of r and the step"},
        {"count 0", "0 2 0.05\n" + eight, "the number of values, 0, is below 2"},
        {"negative count", "-3 2 0.05\n" + eight, "the number of values, -3, is below 2"},
        {"one value", "1 2 0.05\n" + eight, "the number of values, 1, is below 2"},
        {"negative power", "8 -1 0.05\n" + eight, "the power of r, -1, is negative"},
        {"zero step", "8 2 0\n" + eight, "the step must be a positive number"},
        {"negative step", "8 2 -0.05\n" + eight, "the step must be a positive number"},
        {"step not a number", "8 2 NaN\n" + eight, "the step must be a positive number"},
        {"infinite step", "8 2 Inf\n" + eight, "the step must be a positive number"},
        {"too few lines", "12 2 0.05\n" + eight, "it ends after 8 of 12 values"},
        {"last line too short", "10 2 0.05\n" + value_lines(falling(9)), "value 10 of 10 is missing"},
        {"blank field inside a line", "3 2 0.05\n 1.000E+00           9.800E-01\n", "value 2 of 3 is missing"},
        {"value not a number", "3 2 0.05\n 1.000E+00      abc  9.800E-01\n",
         "a value in the line \" 1.000E+00      abc  9.800E-01\" is not a number"},
        {"value NaN", "3 2 0.05\n 1.000E+00       NaN 9.800E-01\n", "value 2 of 3 is not a finite number"},
        {"value infinite", "3 2 0.05\n 1.000E+00 9.800E-01      -Inf\n", "value 3 of 3 is not a finite number"},
        // The count reserves nothing the file does not fill.
        {"huge count", "2000000000 2 0.05\n" + eight + eight, "it ends after 16 of 2000000000 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("bad.dat");
        test_support::write_file(path, c.content);
        arbitrary_polydisperse system;
        std::string problem;
        EXPECT_FALSE(system.read_form_factor_file(path, problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(system.form_count(), 0);
        EXPECT_EQ(system.power, 0);
        EXPECT_EQ(system.form_step, 0.0);
        EXPECT_EQ(system.form_factor_file, "");
    }
    arbitrary_polydisperse system;
    std::string problem;
    EXPECT_FALSE(system.read_form_factor_file(folder.file("missing.dat"), problem));
    EXPECT_EQ(problem, "cannot be opened");
    EXPECT_FALSE(system.read_form_factor_file("   ", problem));
    EXPECT_EQ(problem, "no file name given");
}

// The questions of job 2, answered in a death-test child that works in the folder of the
// files, so that messages name them by their short names.
TEST(FormFactorQuestionsDeathTest, TheFileIsAskedForUntilATableIsRead) {
    const test_support::TempFolder folder("vard5_form_factor");
    test_support::write_file(folder.file("short.ff"), "12 2 0.05\n" + value_lines(falling(8)));
    test_support::write_file(folder.file("good.ff"), "16 3 0.1\n" + value_lines(falling(16)));
    const std::string min_size = one_line_prompt("Minimum characteristic size for p(r)?");
    const std::string max_size = one_line_prompt("Maximum characteristic size for p(r)?");
    const std::string file = one_line_prompt("Form Factor file name?");
    const std::string answers =
        answers_file("\n10\n5\n30\nmissing.ff\n\nshort.ff\ngood.ff ! the sphere table\n");
    EXPECT_EXIT(
        {
            if (chdir(folder.path().c_str()) != 0) std::abort();
            use_console(answers);
            std::unique_ptr<system_type> system;
            if (!allocate_system(system, 2, 1.0, 2.0, 3.0)) std::abort();
            system->query_parameters();
            const auto& tabulated = dynamic_cast<const arbitrary_polydisperse&>(*system);
            std::printf("[%g %g %g %d %d %g %s %g]", system->rmin, system->rmax, system->rad56, system->power,
                        tabulated.form_count(), tabulated.form_step, tabulated.form_factor_file.c_str(),
                        tabulated.form_table.back());
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        testing::Eq(min_size + min_size + max_size + max_size + file +
                    " Form Factor file missing.ff: cannot be read\n" + file +
                    " Form Factor file: no file name given\n" + file +
                    " Form Factor file short.ff: it ends after 8 of 12 values\n" + file +
                    "[10 30 0 3 16 0.1 good.ff 0.85]"));
}

TEST(FormFactorQuestionsDeathTest, EndOfInputEndsTheProgramWithStatus1) {
    const std::string answers = answers_file("0\n10\n");
    EXPECT_EXIT(
        {
            use_console(answers);
            std::unique_ptr<system_type> system;
            if (!allocate_system(system, 2)) std::abort();
            system->query_parameters();
            std::exit(0);
        },
        testing::ExitedWithCode(1), "Form Factor file name\\? [.]+ : $");
}

}  // namespace
}  // namespace vard5
