/*
 * Tests list-directed output and input through util::write_list and util::read_list, on a text in
 * memory and on numbered file channels. Output cases fix the exact record for each kind of value:
 * integers in 12 or 21 columns, doubles in 26 columns with 17 significant digits, floats in 16
 * columns, logicals as T or F, texts after one blank, and the spacing between values. Input cases
 * cover separators, null values, repeat counts, the slash, each value kind with its error message,
 * and reads that run over several lines of a file. The ListFile fixture writes a temporary file
 * per test, then closes and removes it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "util/channels.hpp"
#include "util/record.hpp"

namespace {

using util::InRef;
using util::OutValue;

// The record a list-directed write produces, taken from a text in memory long enough for
// it and cut after the expected length (the rest must be the padding blanks).
std::string list_record(std::vector<OutValue> values, std::size_t length) {
    // Ten spare characters must come back as blanks, so the whole text is padded and the record
    // itself ends exactly at length.
    std::string text(length + 10, '#');
    EXPECT_EQ(util::write_list(text, values), 0) << util::last_record_error();
    EXPECT_EQ(text.substr(length), std::string(10, ' '));
    return text.substr(0, length);
}

struct ListOutputCase {
    std::vector<OutValue> values;
    std::string expected;
};

TEST(ListOutput, RecordsOfOneValue) {
    // Doubles between 0.1 and 1e16 print in fixed form, and others print in exponent form with
    // three exponent digits. So 1e16 prints as "10000000000000000.", while 1e17 and
    // 0.099999999999999992 switch to E+017 and E-002. Floats keep eight significant digits and a
    // two-digit exponent. NaN and -Infinity are right-justified in the 26 columns. A text keeps
    // its trailing blank.
    const ListOutputCase cases[] = {
        {{5}, "           5"},
        {{-2147483647 - 1}, " -2147483648"},
        {{std::int64_t{5}}, std::string(20, ' ') + "5"},
        {{1.0}, "   1.0000000000000000     "},
        {{0.5}, "  0.50000000000000000     "},
        {{0.1}, "  0.10000000000000001     "},
        {{1234.56}, "   1234.5599999999999     "},
        {{-2.5}, "  -2.5000000000000000     "},
        {{1e-5}, "   1.0000000000000001E-005"},
        {{1e20}, "   1.0000000000000000E+020"},
        {{-1e-300}, "  -1.0000000000000000E-300"},
        {{0.0}, "   0.0000000000000000     "},
        {{1e16}, "   10000000000000000.     "},
        {{1e17}, "   1.0000000000000000E+017"},
        {{0.099999999999999992}, "   9.9999999999999992E-002"},
        {{std::numeric_limits<double>::quiet_NaN()}, std::string(23, ' ') + "NaN"},
        {{-std::numeric_limits<double>::infinity()}, std::string(17, ' ') + "-Infinity"},
        {{1.5f}, "   1.5000000    "},
        {{0.1f}, "  0.10000000    "},
        {{0.0f}, "   0.0000000    "},
        {{1e-5f}, "   9.9999997E-06"},
        {{3e20f}, "   3.0000001E+20"},
        {{true}, " T"},
        {{false}, " F"},
        {{std::string_view("abc ")}, " abc "},
    };
    for (const ListOutputCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(list_record(c.values, c.expected.size()), c.expected);
    }
}

TEST(ListOutput, SeparatorsBetweenValues) {
    // A text right after a text gets no blank between them, so "ab","cd" gives " abcd", and an
    // empty text adds nothing. A text after a number gets one blank. A number after a text relies
    // on the leading blanks of its own field.
    const ListOutputCase cases[] = {
        {{5, 2.5}, "           5   2.5000000000000000     "},
        {{std::string_view("x = "), 2.5}, " x =    2.5000000000000000     "},
        {{std::string_view("ab"), std::string_view("cd"), std::string_view("")}, " abcd"},
        {{std::string_view(" Error reading"), 3, std::string_view("th line of configuration file")},
         "  Error reading           3 th line of configuration file"},
        {{true, false, 1}, " T F           1"},
        {{std::string_view("Dmax = "), 1.5f}, " Dmax =    1.5000000    "},
    };
    for (const ListOutputCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(list_record(c.values, c.expected.size()), c.expected);
    }
}

// With no values the whole text is still blanked and the call returns 0.
TEST(ListOutput, NoValuesGiveAnEmptyRecord) {
    std::string text(3, '#');
    EXPECT_EQ(util::write_list(text, {}), 0);
    EXPECT_EQ(text, "   ");
}

// Five characters cannot hold the 12-column integer field, so the call fails, yet the text ends up
// all blanks instead of holding part of the number.
TEST(ListOutput, TextInMemoryTooShortIsAnError) {
    std::string text(5, '#');
    EXPECT_GT(util::write_list(text, {5}), 0);
    EXPECT_EQ(text, "     ");
}

TEST(ListOutput, OnAFileChannel) {
    // The process id in the file name keeps concurrent test runs from sharing one file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("record_list_" + std::to_string(::getpid()) + ".txt");
    ASSERT_EQ(util::open_channel(43, path.string(), util::OpenMode::write), 0);
    // Each write_list call on a channel ends its record with a newline, so the empty call adds an
    // empty line.
    EXPECT_EQ(util::write_list(43, {std::string_view(" Number of points omitted at the end:"), 5}),
              0);
    EXPECT_EQ(util::write_list(43, {}), 0);
    util::close_channel(43);
    // The file is read back only after close_channel.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes, "  Number of points omitted at the end:           5\n\n");
    std::filesystem::remove(path);
}

TEST(ListInput, RealFollowedByText) {
    double value = 0;
    // Reading stops once every variable has a value, so the trailing "abc" is never parsed and
    // causes no error.
    EXPECT_EQ(util::read_list("12 abc", {&value}), 0);
    EXPECT_EQ(value, 12.0);
}

TEST(ListInput, EmptyTextIsAnEndCondition) {
    double value = 7;
    // An empty or all-blank text gives a negative return, an end condition, and the variable keeps
    // its value.
    EXPECT_LT(util::read_list("", {&value}), 0);
    EXPECT_LT(util::read_list("   \t ", {&value}), 0);
    EXPECT_EQ(value, 7.0);
}

TEST(ListInput, NullValuesLeaveVariablesUnchanged) {
    double value = 7;
    // A comma at the start or right after another comma gives a null value, which leaves its
    // variable as it was. "2*" with nothing after the star gives two nulls. Trailing commas null
    // every remaining variable.
    EXPECT_EQ(util::read_list(",5", {&value}), 0);
    EXPECT_EQ(value, 7.0);
    std::int32_t a = -1, b = -1, c = -1, d = -1;
    EXPECT_EQ(util::read_list("1 , 2 ,, 4", {&a, &b, &c, &d}), 0);
    EXPECT_EQ(std::vector<std::int32_t>({a, b, c, d}), std::vector<std::int32_t>({1, 2, -1, 4}));
    a = b = c = -1;
    EXPECT_EQ(util::read_list("2*,5", {&a, &b, &c}), 0);
    EXPECT_EQ(std::vector<std::int32_t>({a, b, c}), std::vector<std::int32_t>({-1, -1, 5}));
    a = b = c = -1;
    EXPECT_EQ(util::read_list("1,,,", {&a, &b, &c}), 0);
    EXPECT_EQ(std::vector<std::int32_t>({a, b, c}), std::vector<std::int32_t>({1, -1, -1}));
}

TEST(ListInput, RepeatCounts) {
    double x[3] = {0, 0, 0};
    // A repeat count r*v gives r variables in turn the same value, quoted texts included. A count
    // of 0 returns a positive code.
    EXPECT_EQ(util::read_list("3*1.0", {&x[0], &x[1], &x[2]}), 0);
    EXPECT_EQ(std::vector<double>(x, x + 3), std::vector<double>({1.0, 1.0, 1.0}));
    std::int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(util::read_list("2*7 8", {&a, &b, &c}), 0);
    EXPECT_EQ(std::vector<std::int32_t>({a, b, c}), std::vector<std::int32_t>({7, 7, 8}));
    std::string s(3, ' '), t(3, ' ');
    EXPECT_EQ(util::read_list("2*'ab'", {&s, &t}), 0);
    EXPECT_EQ(s, "ab ");
    EXPECT_EQ(t, "ab ");
    EXPECT_GT(util::read_list("0*5", {&a}), 0);
    EXPECT_EQ(util::last_record_error(), "Bad repeat count for item 1 in list input");
}

TEST(ListInput, SlashEndsTheRead) {
    double x[3] = {-1, -1, -1};
    // A slash ends the read: the remaining variables keep their values, and what follows the
    // slash, like the 5, is ignored.
    EXPECT_EQ(util::read_list("1.0 /", {&x[0], &x[1], &x[2]}), 0);
    EXPECT_EQ(std::vector<double>(x, x + 3), std::vector<double>({1.0, -1.0, -1.0}));
    EXPECT_EQ(util::read_list("2.0,/ 5", {&x[0], &x[1]}), 0);
    EXPECT_EQ(x[0], 2.0);
    EXPECT_EQ(x[1], -1.0);
}

TEST(ListInput, Separators) {
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    // Tab and semicolon separate values as blanks and commas do, with or without blanks around the
    // semicolon.
    EXPECT_EQ(util::read_list("1\t2;3 ; 4", {&a, &b, &c, &d}), 0);
    EXPECT_EQ(std::vector<std::int32_t>({a, b, c, d}), std::vector<std::int32_t>({1, 2, 3, 4}));
}

struct RealValueCase {
    const char* text;
    double expected;
};

TEST(ListInput, Reals) {
    // The exponent may be written with e or d, or appear as a bare sign after the mantissa, so
    // "2+3" is 2e3. 1E-400 underflows to 0, and inf or Infinity give the infinities.
    const RealValueCase cases[] = {
        {"1e5", 1e5},
        {"1.5d-2", 0.015},
        {"2+3", 2000.0},
        {"-.25", -0.25},
        {"+7", 7.0},
        {"12345", 12345.0},
        {"1.", 1.0},
        {"1E-400", 0.0},
        {"-inf", -std::numeric_limits<double>::infinity()},
        {"Infinity", std::numeric_limits<double>::infinity()},
    };
    for (const RealValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -99;
        EXPECT_EQ(util::read_list(c.text, {&value}), 0) << util::last_record_error();
        EXPECT_DOUBLE_EQ(value, c.expected);
    }
    double value = 0;
    // NaN is accepted with or without a parenthesized part.
    EXPECT_EQ(util::read_list("nan(123)", {&value}), 0);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(util::read_list("NaN", {&value}), 0);
    EXPECT_TRUE(std::isnan(value));
    float single = 0;
    // A float variable must receive exactly the float nearest 0.1.
    EXPECT_EQ(util::read_list("0.1", {&single}), 0);
    EXPECT_EQ(single, 0.1f);
}

TEST(ListInput, BadValues) {
    double real = -1;
    // Each text here returns 1 with an error naming the kind and item 1, and the variable keeps
    // -1. "1e999" overflows and "T" is not a real.
    for (const char* text : {"abc", "1.5e", "'1.5'", "1.2.3", "1e999", "nan(", "T"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(util::read_list(text, {&real}), 1);
        EXPECT_EQ(util::last_record_error(), "Bad real number in item 1 of list input");
    }
    EXPECT_EQ(real, -1.0);
    std::int32_t integer = -1;
    for (const char* text : {"1.5", "12e3", "x", "2147483648", "\"5\"", "1+2"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(util::read_list(text, {&integer}), 1);
        EXPECT_EQ(util::last_record_error(), "Bad integer for item 1 in list input");
    }
    EXPECT_EQ(integer, -1);
    bool logical = false;
    EXPECT_EQ(util::read_list("x", {&logical}), 1);
    EXPECT_EQ(util::last_record_error(), "Bad logical value for item 1 in list input");
    // Values read before a failing item stay stored: a becomes 4 before 4.5 fails as integer item
    // 2.
    std::int32_t a = -1, b = -1;
    EXPECT_EQ(util::read_list("4 4.5", {&a, &b}), 1);
    EXPECT_EQ(util::last_record_error(), "Bad integer for item 2 in list input");
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, -1);
}

TEST(ListInput, Integers) {
    std::int32_t a = 0, b = 0, c = 0;
    // Both ends of the int32 range read, including -2147483648.
    EXPECT_EQ(util::read_list("+7 -2147483648 2147483647", {&a, &b, &c}), 0);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(c, std::numeric_limits<std::int32_t>::max());
}

TEST(ListInput, Texts) {
    std::string a(6, '#'), b(6, '#'), c(3, '#'), d(6, '#');
    // Texts may be quoted with ' or ", and a doubled quote inside gives one quote. Each text is
    // blank-padded or cut to its variable's length, so "name.dat" into three characters gives
    // "nam". An unquoted word ends at a blank.
    EXPECT_EQ(util::read_list("'It''s' \"a, b\" name.dat go", {&a, &b, &c, &d}), 0);
    EXPECT_EQ(a, "It's  ");
    EXPECT_EQ(b, "a, b  ");
    EXPECT_EQ(c, "nam");
    EXPECT_EQ(d, "go    ");
    std::string e(2, '#');
    EXPECT_EQ(util::read_list("''", {&e}), 0);
    EXPECT_EQ(e, "  ");
    // A text without its closing quote returns 1, as does a text that continues right after its
    // closing quote ("'ab'cd").
    EXPECT_EQ(util::read_list("'abc", {&e}), 1);
    EXPECT_EQ(util::last_record_error(), "Text without its closing quote for item 1 in list input");
    EXPECT_EQ(util::read_list("'ab'cd", {&e}), 1);
    EXPECT_EQ(util::read_list("dir/file", {&e}), 0);
    EXPECT_EQ(e, "di");
}

TEST(ListInput, Logicals) {
    bool v[6] = {false, true, false, false, true, false};
    // A logical may be T or F alone, with a leading dot, spelled out, or followed by more letters,
    // so ".Tx" is true.
    EXPECT_EQ(
        util::read_list("T .FALSE. true .t F .Tx", {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]}), 0);
    EXPECT_EQ(std::vector<bool>(v, v + 6),
              std::vector<bool>({true, false, true, true, false, true}));
}

// Lines of a file read list-directed, over as many records as the variables need.
class ListFile : public ::testing::Test {
protected:
    // Channel 44 keeps this fixture apart from channel 43, which the output test in this file
    // uses.
    static constexpr int channel = 44;

    // Writing in binary mode puts "\r\n" into the file unchanged before the channel is opened for
    // reading.
    void open(const std::string& bytes) {
        std::ofstream(path_, std::ios::binary) << bytes;
        ASSERT_EQ(util::open_channel(channel, path_.string(), util::OpenMode::read), 0);
    }
    void TearDown() override {
        util::close_channel(channel);
        std::filesystem::remove(path_);
    }

private:
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("record_list_input_" + std::to_string(::getpid()) + ".txt");
};

TEST_F(ListFile, ReadsAsManyRecordsAsNeededAndSkipsTheRest) {
    // Empty and all-blank lines are passed over while values are sought, and "\r\n" ends a line.
    // Once four values are read, the rest of that record (5 6) is dropped, so the next read starts
    // at 7, and a third read gets -1.
    open("1 2\n\n   \n3,\r\n4 5 6\n7\n");
    std::int32_t v[4] = {};
    EXPECT_EQ(util::read_list(channel, {&v[0], &v[1], &v[2], &v[3]}), 0);
    EXPECT_EQ(std::vector<std::int32_t>(v, v + 4), std::vector<std::int32_t>({1, 2, 3, 4}));
    EXPECT_EQ(util::read_list(channel, {&v[0]}), 0);
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(util::read_list(channel, {&v[0]}), -1);
    EXPECT_EQ(util::last_record_error(), "End of file on channel 44");
}

TEST_F(ListFile, EndOfFileKeepsTheValuesRead) {
    open("1 2");
    std::int32_t v[3] = {-1, -1, -1};
    // Reaching end of file with variables still unfilled returns -1, yet the values already read
    // stay stored.
    EXPECT_EQ(util::read_list(channel, {&v[0], &v[1], &v[2]}), -1);
    EXPECT_EQ(std::vector<std::int32_t>(v, v + 3), std::vector<std::int32_t>({1, 2, -1}));
}

TEST_F(ListFile, NullValueAcrossALineEnd) {
    // A comma ending one line followed by a comma starting the next makes one null value, not two.
    open("1,\n,3\n");
    std::int32_t v[3] = {-1, -1, -1};
    EXPECT_EQ(util::read_list(channel, {&v[0], &v[1], &v[2]}), 0);
    EXPECT_EQ(std::vector<std::int32_t>(v, v + 3), std::vector<std::int32_t>({1, -1, 3}));
}

TEST_F(ListFile, WithoutVariablesOneRecordIsSkipped) {
    open("1\n2\n");
    std::int32_t value = 0;
    // An empty span of variables still consumes one record, so the next read gets 2.
    EXPECT_EQ(util::read_list(channel, std::span<const InRef>()), 0);
    EXPECT_EQ(util::read_list(channel, {&value}), 0);
    EXPECT_EQ(value, 2);
}

TEST(ListInput, UnopenedChannelIsAnError) {
    // Closing first makes sure channel 79 is not open, whatever earlier tests did.
    util::close_channel(79);
    std::int32_t value = 0;
    EXPECT_GT(util::read_list(79, {&value}), 0);
}

}  // namespace
