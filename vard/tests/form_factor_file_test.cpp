/*
 * Tests how a form-factor file fills a numerics::BasisFunctionTable. The file has a free-format
 * first record (count ntab, power ipow, step) followed by the values in ten-character fields.
 * read_text writes the text to a scratch file, reads it on side_file_channel and returns the
 * FormFactorReading outcome. A refused file also has a refusal text, except an unreadable one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "expert_parameters.hpp"
#include "form_factor_file.hpp"
#include "support/console.hpp"
#include "util/channels.hpp"

// The form-factor file of system type 2: its values go to the basis-function table, and a file
// whose count or step does not fit the table is refused before anything is changed.

namespace vard {
namespace {

// n values k / 100 (k = 1..n) in eight fields of ten characters a line.
std::string table_lines(int n) {
    std::string text;
    for (int k = 1; k <= n; ++k) {
        char field[16];
        // For example, k = 1 gives " 1.000E-02"; for n = 10, the first line holds eight fields and
        // the second line two.
        std::snprintf(field, sizeof field, "%10.3E", k / 100.0);
        text += field;
        if (k % 8 == 0 || k == n) text += "\n";
    }
    return text;
}

FormFactorReading read_text(const std::string& content, numerics::BasisFunctionTable& form) {
    const std::string path = testing_support::scratch_path("forfac");
    testing_support::write_file(path, content);
    EXPECT_EQ(util::open_channel(side_file_channel, path, util::OpenMode::read), 0);
    const FormFactorReading reading = read_form_factor_file(side_file_channel, form);
    util::close_channel(side_file_channel);
    return reading;
}

TEST(FormFactorFileTest, FillsTheTable) {
    numerics::BasisFunctionTable form;
    // Count 100, power 2, step 0.05.
    ASSERT_EQ(read_text("100 2 0.05\n" + table_lines(100), form), FormFactorReading::read);
    EXPECT_EQ(form.ntab, 100);
    EXPECT_EQ(form.ipow, 2);
    EXPECT_DOUBLE_EQ(form.step, 0.05);
    // rstep is the inverse of the step: 1 / 0.05 = 20.
    EXPECT_DOUBLE_EQ(form.rstep, 20.0);
    EXPECT_DOUBLE_EQ(form.tab[0], 0.01);
    EXPECT_DOUBLE_EQ(form.tab[99], 1.0);
    // The entry after the last value stays 0.
    EXPECT_EQ(form.tab[100], 0.0);
}

TEST(FormFactorFileTest, FreeFirstRecordAndImpliedDecimals) {
    numerics::BasisFunctionTable form;
    // The first record may run over two lines; fields without a point have three decimals.
    const std::string text = "3,\n 4 , 0.5\n      1500       2.5      -125\n";
    // "1500" reads as 1.5 and "-125" as -0.125; rstep is 1 / 0.5 = 2.
    ASSERT_EQ(read_text(text, form), FormFactorReading::read);
    EXPECT_EQ(form.ntab, 3);
    EXPECT_EQ(form.ipow, 4);
    EXPECT_DOUBLE_EQ(form.rstep, 2.0);
    EXPECT_DOUBLE_EQ(form.tab[0], 1.5);
    EXPECT_DOUBLE_EQ(form.tab[1], 2.5);
    EXPECT_DOUBLE_EQ(form.tab[2], -0.125);
}

TEST(FormFactorFileTest, LargestTable) {
    numerics::BasisFunctionTable form;
    // 2500 values is the largest count accepted; 2501 is refused below as bad_count, so the last
    // value is 2500 / 100 = 25.
    ASSERT_EQ(read_text("2500 0 0.01\n" + table_lines(2500), form), FormFactorReading::read);
    EXPECT_EQ(form.ntab, 2500);
    EXPECT_DOUBLE_EQ(form.tab[2499], 25.0);
}

TEST(FormFactorFileTest, RefusedFilesLeaveTheTableAsItWas) {
    // A count must be 2 to 2500. The step must be positive and finite, with a finite inverse (1 /
    // 1e-320 overflows) and a finite table end (10 × 1e308). Values must be numbers whose
    // neighbouring differences stay finite.
    const struct {
        const char* name;
        std::string text;
        FormFactorReading reading;
    } cases[] = {
        {"empty file", "", FormFactorReading::unreadable},
        {"count not a number", "ten 2 0.05\n" + table_lines(10), FormFactorReading::unreadable},
        // A short last line reads as blanks (0); a missing line is the end of the file.
        {"line of values missing", "10 2 0.05\n" + table_lines(8), FormFactorReading::unreadable},
        {"value malformed", "2 2 0.05\n       1.0    1.0.0\n", FormFactorReading::unreadable},
        {"one value", "1 2 0.05\n" + table_lines(1), FormFactorReading::bad_count},
        {"no values", "0 2 0.05\n", FormFactorReading::bad_count},
        {"negative count", "-5 2 0.05\n", FormFactorReading::bad_count},
        {"count beyond the table", "2501 2 0.05\n" + table_lines(2501), FormFactorReading::bad_count},
        {"zero step", "10 2 0\n" + table_lines(10), FormFactorReading::bad_step},
        {"negative step", "10 2 -0.05\n" + table_lines(10), FormFactorReading::bad_step},
        {"step not finite", "10 2 Inf\n" + table_lines(10), FormFactorReading::bad_step},
        {"step without a finite inverse", "10 2 1e-320\n" + table_lines(10), FormFactorReading::bad_step},
        {"table end beyond the doubles", "10 2 1e308\n" + table_lines(10), FormFactorReading::bad_step},
        {"neighbours whose difference overflows", "2 2 0.05\n 1.000E308-1.000E308\n", FormFactorReading::bad_value},
        {"value not a number", "2 2 0.05\n       NaN     1.000\n", FormFactorReading::bad_value},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        numerics::BasisFunctionTable form;
        // Marks every entry and field, so that any change made by a refused read would show.
        form.tab.fill(3.0);
        form.ipow = 1;
        form.step = 0.5;
        form.rstep = 2.0;
        EXPECT_EQ(read_text(c.text, form), c.reading);
        // A default table's ntab equals its capacity, and a refusal leaves it there.
        EXPECT_EQ(form.ntab, numerics::BasisFunctionTable::capacity);
        EXPECT_EQ(form.ipow, 1);
        EXPECT_EQ(form.step, 0.5);
        EXPECT_EQ(form.tab[0], 3.0);
        EXPECT_EQ(form.tab[1], 3.0);
        const bool explained = c.reading != FormFactorReading::unreadable;
        // Every outcome except unreadable has a refusal text to show.
        EXPECT_EQ(!form_factor_refusal(c.reading).empty(), explained);
    }
    EXPECT_TRUE(form_factor_refusal(FormFactorReading::read).empty());
}

}  // namespace
}  // namespace vard
