/*
 * Tests how arbitrary_polydisperse reads a form-factor file: a first record of the value count,
 * the power of r and the step, then the values in (8E10.3) lines. Tables written with value_lines
 * must be read back exactly. Malformed files must be refused with the exact reason and leave
 * count, power, step, path and table at their defaults. A seeded fuzz run mutates well-formed
 * files and requires each one to be refused or to yield a table that the kernel interpolates to
 * finite values. Two death tests drive the job 2 questions with scripted console answers in a
 * child process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "console_answers.hpp"
#include "system_kinds.hpp"
#include "test_support/mutation.hpp"
#include "test_support/program_run.hpp"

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
    // Each value takes a ten-character field, and a newline follows every eighth value and the
    // last one, so 9 values give a line of eight and a line of one.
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
    // Every \n becomes \r\n, so the CR LF case checks that lines ending in a carriage return are
    // still read as the same values.
    for (char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return converted;
}

// 1.000, 0.990, 0.980, ...: values that (8E10.3) holds exactly as written.
std::vector<double> falling(int count) {
    std::vector<double> values;
    // Integer arithmetic keeps each value at three decimals, e.g. i = 15 gives 0.85; past i = 100
    // the values turn negative, as in the 104-value case.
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
        // Blanks after the path are trimmed: the stored form_factor_file must equal the path
        // without them.
        ASSERT_TRUE(system.read_form_factor_file(path + "   ", problem)) << problem;
        EXPECT_EQ(system.form_count(), c.count);
        EXPECT_EQ(system.power, c.power);
        // Exact equality on the step: the value read must be the same double that the literal
        // gives.
        EXPECT_EQ(system.form_step, c.step);
        EXPECT_EQ(system.form_factor_file, path);
        const std::vector<double> expected = falling(c.count);
        ASSERT_EQ(system.form_table.size(), expected.size());
        // DOUBLE_EQ allows a few units in the last place between the written and the read value.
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
        // The kernel interpolates up to (count - 1) step and between neighbouring values.
        {"step too large for the count", "3 0 1e308\n" + value_lines(falling(3)), "the step is too large for 3 values"},
        {"neighbours too far apart", "3 0 0.1\n 1.000E+00-9.99E+307 9.99E+307\n",
         "values 2 and 3 differ by more than a number can hold"},
        // The count reserves nothing the file does not fill.
        {"huge count", "2000000000 2 0.05\n" + eight + eight, "it ends after 16 of 2000000000 values"},
    };
    // A fresh system for each case, so the defaults checked below show that a refused read changed
    // nothing.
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
    // Only the message is checked for a missing file and for a name made only of blanks, which
    // counts as no name.
    EXPECT_FALSE(system.read_form_factor_file(folder.file("missing.dat"), problem));
    EXPECT_EQ(problem, "cannot be opened");
    EXPECT_FALSE(system.read_form_factor_file("   ", problem));
    EXPECT_EQ(problem, "no file name given");
}

// ---------------------------------------------------------------------------------------
// Mutations of well-formed files: every file is either refused with a reason, leaving the
// system without a table, or accepted with a table that the kernel interpolates to finite
// values over its whole range, without a read outside the table. The number of files is
// 3000, or SAS_FUZZ_EXECUTIONS for a longer run under the sanitizers:
//   SAS_FUZZ_EXECUTIONS=100000 build-sanitize/tests/vard5_engine_tests --gtest_filter='FormFactorFileFuzz.*'
// The mutations follow a fixed seed, so a failure shows again with the file it prints.

const std::vector<std::string>& form_factor_seeds() {
    // Built once; the second seed uses commas, the third splits the first record over two lines,
    // and the fourth has four more values than its count of 20.
    static const std::vector<std::string> seeds = {
        "16 3 0.1\n" + value_lines(falling(16)),
        "9, 1, 0.5\n" + value_lines(falling(9)),
        "2 0\n 1.0\n" + value_lines(falling(2)),
        "20 2 0.05\n" + value_lines(falling(24)),
    };
    return seeds;
}

const std::vector<std::string>& form_factor_tokens() {
    // Boundary integers, extreme and denormal doubles, non-finite spellings, list-directed
    // separators and marks, a D exponent, an overlong integer and a blank field.
    static const std::vector<std::string> tokens = {
        "0",          "1",          "-1",       "2",         "3",          "2147483647", "-2147483648",
        "1e308",      "-1e308",     "1e-308",   "5e-324",    "nan",        "inf",        "-inf",
        ",",          "/",          "3*",       "\n",        " ",          "abc",        "1.0d0",
        "9.999E+307", "-9.999E+307", "1.000E-99", "         ", "1.000E+00", "0.5",        "99999999999"};
    return tokens;
}

void check_accepted_table(const arbitrary_polydisperse& system) {
    // Asserts rather than expectations: after the first broken property, the rest of the check
    // would only repeat the failure.
    ASSERT_GE(system.form_count(), 2);
    ASSERT_GE(system.power, 0);
    ASSERT_TRUE(std::isfinite(system.form_step) && system.form_step > 0.0);
    for (const double value : system.form_table) ASSERT_TRUE(std::isfinite(value));
    const double range = system.kernel_range();
    ASSERT_GT(range, 0.0);
    // Every node, the middle of every interval and the end of the range. The table is
    // interpolated over its range only: past it the kernel refuses.
    const auto count = static_cast<std::size_t>(system.form_count());
    // Only the first 64 intervals are probed, which keeps a long run of executions short whatever
    // the count is.
    for (std::size_t k = 0; k + 1 < count && k < 64; ++k) {
        for (const double x : {static_cast<double>(k) * system.form_step, (k + 0.5) * system.form_step}) {
            // Points past the range are skipped; with an infinite range every probed point is
            // kept.
            if (!(x <= range)) continue;
            double value = 0.0;
            ASSERT_NO_THROW(value = system.kernel(x)) << "x = " << x;
            ASSERT_TRUE(std::isfinite(value)) << "kernel(" << x << ") = " << value;
        }
    }
    if (std::isfinite(range)) {
        double value = 0.0;
        ASSERT_NO_THROW(value = system.kernel(range));
        ASSERT_TRUE(std::isfinite(value)) << "kernel at the end of the range, " << range;
        // nextafter toward a larger target gives the next double above range, the first point that
        // the kernel must refuse with out_of_range.
        ASSERT_THROW(system.kernel(std::nextafter(range, 2.0 * range + 1.0)), std::out_of_range);
    }
}

TEST(FormFactorFileFuzz, MutatedFilesAreReadOrRefusedSafely) {
    const test_support::TempFolder folder("vard5_form_factor_fuzz");
    const std::string path = folder.file("form.ff");
    const long executions = test_support::fuzz_executions(3000);
    // Replaced characters are those of the file's numbers and list-directed separators; the
    // values are (8E10.3) fields, which an overwrite of ten characters keeps in their columns.
    test_support::Mutator mutator(20240612u, form_factor_tokens());
    mutator.replacing_from("0123456789-+.eEdD,/* \n\tnaif'x").overwriting_fields(10);
    long accepted = 0;
    long refused = 0;
    for (long k = 0; k < executions; ++k) {
        const std::vector<std::string>& seeds = form_factor_seeds();
        // Seeds are taken in turn, execution k using seed k mod 4, so each shape of file is
        // mutated about equally often.
        const std::string content = mutator.mutated(seeds[static_cast<std::size_t>(k) % seeds.size()]);
        test_support::write_file(path, content);
        arbitrary_polydisperse system;
        std::string problem;
        // A refusal must give a reason and leave neither a table nor a path behind.
        if (system.read_form_factor_file(path, problem)) {
            ++accepted;
            check_accepted_table(system);
        } else {
            ++refused;
            EXPECT_FALSE(problem.empty());
            EXPECT_EQ(system.form_count(), 0);
            EXPECT_EQ(system.form_factor_file, "");
        }
        // Stops at the first failing execution and prints its file; with the fixed seed, the same
        // execution reproduces it.
        if (HasFailure()) {
            ADD_FAILURE() << "execution " << k << ", file:\n" << content;
            return;
        }
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("accepted", std::to_string(accepted));
    RecordProperty("refused", std::to_string(refused));
    // Both counts above zero show that the mutations reach accepted files as well as refused ones.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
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
    // Answers in order: a blank minimum size, then 10, a maximum of 5, then 30, a missing file, a
    // blank name, the short file and finally good.ff followed by a remark after !.
    const std::string answers =
        answers_file("\n10\n5\n30\nmissing.ff\n\nshort.ff\ngood.ff ! the sphere table\n");
    // In the child, std::abort on a failed chdir or allocation gives an abnormal exit and fails
    // the exit check. Each size prompt appears twice, so the blank and the 5 were each asked
    // again. The printed power 3, count 16, step 0.1 and last value 0.85 = (1000 - 150)/1000 all
    // come from good.ff, and the remark after ! is not part of the name.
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
    // Both sizes are answered and input ends at the file prompt; the exit must have status 1, and
    // the output must end right after that prompt.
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
