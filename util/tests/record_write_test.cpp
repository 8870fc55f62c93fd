/*
 * Tests formatted output through util::write_record, into a text in memory or onto file channel
 * 41. check_fields writes one value into a text exactly as long as the expected field, so any
 * extra or missing character shows. written and check_records write to a fresh temporary file
 * through ChannelCapture and compare its bytes, newline included. The tables fix I, F, E, G and A
 * fields, literals, H texts, X and T positions. Record tests cover values running out, slash,
 * reversion, $, wrong kinds, unopened channels and the record length limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "util/channels.hpp"
#include "util/record.hpp"

namespace {

using util::OutValue;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Records written on a file channel, read back as the file's bytes (line ends included).
class ChannelCapture {
public:
    static constexpr int channel = 41;

    ChannelCapture()
        : path_(std::filesystem::temp_directory_path() /
                ("record_write_" + std::to_string(::getpid()) + ".txt")) {
        EXPECT_EQ(util::open_channel(channel, path_.string(), util::OpenMode::write), 0);
    }
    ~ChannelCapture() {
        util::close_channel(channel);
        std::filesystem::remove(path_);
    }

    std::string contents() const {
        // Flushing without closing lets a test read the file while the channel stays open, as
        // DollarKeepsTheRecordOpen does.
        util::flush_channel(channel);
        std::ifstream file(path_, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

private:
    std::filesystem::path path_;
};

std::string written(std::string_view format, std::vector<OutValue> values) {
    // Each call uses a new capture, so the bytes returned hold only this one write, and the file
    // is removed when the capture goes out of scope.
    ChannelCapture capture;
    EXPECT_EQ(util::write_record(ChannelCapture::channel, format, values), 0)
        << util::last_record_error();
    return capture.contents();
}

struct FieldCase {
    const char* format;
    OutValue value;
    const char* expected;
};

// Writes one value into a text exactly as long as the expected field.
void check_fields(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.format);
        // Starting from '#' makes any character the write fails to set stand out.
        std::string text(std::string_view(c.expected).size(), '#');
        EXPECT_EQ(util::write_record(text, c.format, {c.value}), 0) << util::last_record_error();
        EXPECT_EQ(text, c.expected);
    }
}

TEST(RecordWriteFields, Integers) {
    // A value wider than its field prints asterisks across the whole width. Iw.m pads with zeros
    // to m digits and puts the sign before them ("-007"). I0 takes only as many characters as the
    // number needs. I3 fits -99 but not -100.
    check_fields({
        {"(I2)", 123, "**"},
        {"(I4)", -12, " -12"},
        {"(I3.3)", 7, "007"},
        {"(I2.2)", 5, "05"},
        {"(I4.3)", -7, "-007"},
        {"(I3.3)", 1234, "***"},
        {"(I0)", -42, "-42"},
        {"(I0)", 0, "0"},
        {"(I3)", -99, "-99"},
        {"(I3)", -100, "***"},
        {"(i3)", 12, " 12"},
        {"(I11)", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {"(I20)", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {"(I12)", std::int64_t{12345678901}, " 12345678901"},
    });
}

TEST(RecordWriteFields, FixedPoint) {
    // F rounds to d decimals, so 99.996 becomes 100.00. The zero before the point is dropped when
    // the width leaves no room for it: F4.3 gives ".500" for 0.5, and F3.3 gives asterisks. -0.001
    // keeps its sign as "-0.00", and F7.0 ends with the point.
    check_fields({
        {"(F8.4)", 3.14159, "  3.1416"},
        {"(F8.4)", 12345.6, "********"},
        {"(F5.2)", -0.001, "-0.00"},
        {"(F4.3)", 0.5, ".500"},
        {"(F5.3)", 0.5, "0.500"},
        {"(F3.3)", 0.5, "***"},
        {"(F5.3)", -0.5, "-.500"},
        {"(F6.3)", -0.5, "-0.500"},
        {"(F8.2)", 99.996, "  100.00"},
        {"(F7.0)", 2.0, "     2."},
        {"(F9.5)", 0.12345, "  0.12345"},
        {"(F8.4)", 3.14159f, "  3.1416"},
        {"(F10.3)", 1e300, "**********"},
        {"(f6.1)", -12.34, " -12.3"},
    });
}

TEST(RecordWriteFields, FixedPointWithoutWidth) {
    // F0.d writes just the characters needed and keeps the zero before the point, as in "0." and
    // "-0.".
    check_fields({
        {"(F0.0)", 2.4, "2."},
        {"(F0.0)", -3.2, "-3."},
        {"(F0.0)", 0.3, "0."},
        {"(F0.0)", -0.3, "-0."},
        {"(F0.0)", 1234.7, "1235."},
        {"(F0.4)", 1.5, "1.5000"},
        {"(F0.4)", 0.25, "0.2500"},
    });
}

TEST(RecordWriteFields, ExponentForm) {
    // E writes "0." and d digits, then E and a two-digit exponent. A three-digit exponent drops
    // the E, as in "0.1000+151", while -99 still fits as E-99. Rounding can raise the exponent, so
    // 9.9996 gives 0.100E+02. The leading zero goes when the width is one short. E12.0 has no
    // digit to show and prints asterisks.
    check_fields({
        {"(E12.4)", 1234.56, "  0.1235E+04"},
        {"(E12.4)", -0.00123456, " -0.1235E-02"},
        {"(E12.4)", 0.0, "  0.0000E+00"},
        {"(E10.3)", -1.5, "-0.150E+01"},
        {"(E9.3)", -1.5, "-.150E+01"},
        {"(E8.3)", -1.5, "********"},
        {"(E11.4)", 1e150, " 0.1000+151"},
        {"(E11.4)", 1e-150, " 0.1000-149"},
        {"(E11.4)", 1e-100, " 0.1000E-99"},
        {"(E11.4)", 1e99, " 0.1000+100"},
        {"(E10.3)", 9.9996, " 0.100E+02"},
        {"(E15.7)", 1.0, "  0.1000000E+01"},
        {"(e15.7)", -2.5, " -0.2500000E+01"},
        {"(E10.3)", 1.0e-5f, " 0.100E-04"},
        {"(E10.3)", 5e-324, " 0.494-323"},
        {"(E12.0)", 5.0, "************"},
    });
}

TEST(RecordWriteFields, GeneralForm) {
    // G uses F form when the value's d significant digits fit in it, then leaves four blanks where
    // an exponent would stand: 1.5 gives "  1.50    " and 123.0 gives "  123.    ". Otherwise it
    // uses E form, as for 12345.0 and 0.01. The rounded value decides: 999.6 becomes 0.100E+04,
    // while 0.09996 rounds to 0.100 in F form. G8.5 has no room for 1.5 and prints asterisks.
    check_fields({
        {"(G10.3)", 1.5, "  1.50    "},
        {"(G10.3)", 12345.0, " 0.123E+05"},
        {"(G10.3)", 0.0, "  0.00    "},
        {"(G10.3)", 0.5, " 0.500    "},
        {"(G10.3)", 123.0, "  123.    "},
        {"(G10.3)", -1.5, " -1.50    "},
        {"(G10.3)", 999.6, " 0.100E+04"},
        {"(G10.3)", 0.09996, " 0.100    "},
        {"(G10.3)", 0.01, " 0.100E-01"},
        {"(G8.5)", 1.5, "********"},
    });
}

TEST(RecordWriteFields, SpecialValues) {
    // NaN and infinities are right-justified. Infinity shortens to Inf in a narrow field, and
    // asterisks fill a field too small even for that.
    check_fields({
        {"(F6.2)", nan_value, "   NaN"},
        {"(F10.2)", infinity, "  Infinity"},
        {"(F5.1)", -infinity, " -Inf"},
        {"(F2.1)", infinity, "**"},
        {"(E12.4)", nan_value, "         NaN"},
        {"(G10.3)", -infinity, " -Infinity"},
        {"(F0.2)", -infinity, "-Infinity"},
    });
}

TEST(RecordWriteFields, Texts) {
    // A of width w right-justifies a shorter text and keeps the first w characters of a longer
    // one. Plain A writes the text as it is, trailing blanks included.
    check_fields({
        {"(A)", std::string_view("March"), "March"},
        {"(A3)", std::string_view("March"), "Mar"},
        {"(A31)", std::string_view("ABCDEFGHIJKLMNOPQRSTUVWX"), "       ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"(A5)", std::string_view("ab  "), " ab  "},
        {"(a2)", std::string_view("xy"), "xy"},
    });
}

TEST(RecordWriteFields, LiteralsAndPositions) {
    // A quote inside a literal is doubled, and nH takes the next n characters whatever they are,
    // so "3H,'x" yields ",'x". Blanks in the list are ignored even inside a count, so "1 0X" is
    // 10X. T moving back overwrites: in "('abc',T2,'X',I1)" the X replaces b and the 3 replaces c.
    check_fields({
        {"('It''s',I2)", 5, "It's 5"},
        {"(\"say \"\"hi\"\"\",I1)", 1, "say \"hi\"1"},
        {"(1H1,I3)", 5, "1  5"},
        {"(1H ,I3)", 5, "   5"},
        {"(3H,'x,I2)", 5, ",'x 5"},
        {"(5X,I1)", 7, "     7"},
        {"(1 0X,I1)", 7, "          7"},
        {"(T5,I2,T2,'xy')", 42, " xy 42"},
        {"('abc',T2,'X',T4,I1)", 3, "aXc3"},
        {"('abc',T2,'X',I1)", 3, "aX3"},
        {"(BN,I3)", 3, "  3"},
        {"( 2 ( i2 ) )", 3, " 3"},
    });
}

TEST(RecordWrite, FieldsOfOneRecordInOrder) {
    // A record written to a file ends with "\n".
    EXPECT_EQ(written("(1H , E11.4, 6F8.4, F9.5)", {0.02, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.5}),
              "  0.2000E-01  1.0000  2.0000  3.0000  4.0000  5.0000  6.0000  0.50000\n");
    EXPECT_EQ(written("(I2.2,'-',A3,'-',I4)", {9, std::string_view("March"), 2002}),
              "09-Mar-2002\n");
    // 1X, the name in 7 characters, 5X, the text right-justified in 25.
    const std::string blanks_before_type(5 + 21, ' ');
    const std::string blanks_before_points(5 + 19, ' ');
    EXPECT_EQ(
        written("(2(1X, A7, 5X, A25))", {std::string_view("JOBTYP"), std::string_view("type"),
                                         std::string_view("NREAL"), std::string_view("points")}),
        "  JOBTYP" + blanks_before_type + "type   NREAL" + blanks_before_points + "points\n");
}

struct RecordCase {
    const char* format;
    std::vector<OutValue> values;
    const char* expected;  // the file's bytes
};

void check_records(const std::vector<RecordCase>& cases) {
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(written(c.format, c.values), c.expected);
    }
}

TEST(RecordWrite, ValuesRunningOut) {
    // Output stops at the first data descriptor that has no value left, so any literal or X after
    // it is not written. With no values only the text before I2 appears, and "('a',5X)" gives just
    // "a". With no data descriptor at all, the literals are written once.
    check_records({
        {"(10X,' ===    Run No  ',I2 , '   ===')", {}, "           ===    Run No  \n"},
        {"(10X,' ===    Run No  ',I2 , '   ===')", {3}, "           ===    Run No   3   ===\n"},
        {"(E12.4,36X,E12.4)", {1.0}, "  0.1000E+01\n"},
        {"(E12.4,36X,E12.4)",
         {1.0, 2.0},
         "  0.1000E+01                                      0.2000E+01\n"},
        {"('a',5X)", {}, "a\n"},
        {"(I2)", {}, "\n"},
        {"()", {}, "\n"},
        {"('abc')", {}, "abc\n"},
        {"(2('x',I1))", {1}, "x1x\n"},
        {"(I1,'x',/,'y',I1)", {1}, "1x\ny\n"},
    });
}

TEST(RecordWrite, RecordEnds) {
    // Each slash ends a record, so "(/)" gives two newlines, and "2/" is a count on the slash.
    check_records({
        {"(/)", {}, "\n\n"},
        {"('a'/'b')", {}, "a\nb\n"},
        {"(/'a')", {}, "\na\n"},
        {"('a'/)", {}, "a\n\n"},
        {"('a'//'b')", {}, "a\n\nb\n"},
        {"('a'/,/'b')", {}, "a\n\nb\n"},
        {"(2/'a')", {}, "\n\na\n"},
        {"(/' Constant relative error ', F5.2, ' percent is taken'/)",
         {5.0},
         "\n Constant relative error  5.00 percent is taken\n\n"},
    });
}

TEST(RecordWrite, Reversion) {
    // When values remain at the end of the list, the record ends and output starts again. Without
    // groups it restarts at the start of the list. With groups it restarts at the last top-level
    // group and its repeat count: "(I2, 2(I3), I4)" restarts at 2(I3) for 5 and 6.
    check_records({
        {"(5E12.4)",
         {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0},
         "  0.1000E+01  0.2000E+01  0.3000E+01  0.4000E+01  0.5000E+01\n"
         "  0.6000E+01  0.7000E+01\n"},
        {"(3E12.4)", {1.0, 2.0}, "  0.1000E+01  0.2000E+01\n"},
        {"(2(e15.7))", {1.0, 2.0, 3.0}, "  0.1000000E+01  0.2000000E+01\n  0.3000000E+01\n"},
        {"(I2, 2(I3), I4)", {1, 2, 3, 4, 5, 6, 7}, " 1  2  3   4\n  5  6   7\n"},
        {"('x',I1,'y')", {1, 2}, "x1y\nx2y\n"},
    });
    // Eight of the ten values fill an 80-character record, and the last two start a second record
    // with the group again.
    const std::vector<OutValue> ten{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
    const std::string pairs = written("(4(F10.4,E10.3))", ten);
    ASSERT_EQ(pairs.find('\n'), 80u) << pairs;
    EXPECT_EQ(pairs.substr(81), "    9.0000 0.100E+02\n");
    // Nine values with 8E10.3 leave one value for a second record.
    const std::string eights = written("(8E10.3)", {ten.begin(), ten.begin() + 9});
    EXPECT_EQ(eights.find('\n'), 80u);
    EXPECT_EQ(eights.substr(81), " 0.900E+01\n");
}

TEST(RecordWrite, DollarKeepsTheRecordOpen) {
    ChannelCapture capture;
    const int channel = ChannelCapture::channel;
    // A $ as the last item processed keeps the record open, so the next write continues it with
    // "x".
    EXPECT_EQ(util::write_record(channel, "(1X, A, ': ', $)", {std::string_view("Name")}), 0);
    EXPECT_EQ(util::write_record(channel, "(A)", {std::string_view("x")}), 0);
    // "$" counts only when it is the last item processed.
    EXPECT_EQ(util::write_record(channel, "(A,$,I2)", {std::string_view("a")}), 0);
    // With a second value the list goes on past $ to I2, so the record " 5" is closed after it.
    EXPECT_EQ(util::write_record(channel, "(A,$,I2)", {std::string_view("b"), 5}), 0);
    EXPECT_EQ(capture.contents(), " Name: x\nab 5\n");
}

TEST(RecordWrite, IntoTextInMemory) {
    // A text in memory keeps its length, and shorter output is padded with blanks.
    std::string text(5, '#');
    EXPECT_EQ(util::write_record(text, "(A)", {std::string_view("abc")}), 0);
    EXPECT_EQ(text, "abc  ");
    EXPECT_EQ(util::write_record(text, "(I5)", {-42}), 0);
    EXPECT_EQ(text, "  -42");
    std::string number(12, '#');
    EXPECT_EQ(util::write_record(number, "(BN,E12.4)", {1.3}), 0);
    EXPECT_EQ(number, "  0.1300E+01");
    std::string empty;
    // An empty text accepts an empty list.
    EXPECT_EQ(util::write_record(empty, "()", {}), 0);
}

TEST(RecordWrite, TextInMemoryTooShortIsAnError) {
    std::string text(2, '#');
    // A text that is too short keeps the characters that fit, "ab", and the call returns a
    // positive code. A slash fails too, since a text in memory holds one record.
    EXPECT_GT(util::write_record(text, "(A)", {std::string_view("abc")}), 0);
    EXPECT_EQ(text, "ab");
    EXPECT_NE(util::last_record_error().find("does not fit"), std::string::npos);
    std::string two(10, '#');
    EXPECT_GT(util::write_record(two, "(A/A)", {std::string_view("a"), std::string_view("b")}), 0);
}

TEST(RecordWrite, ValueOfTheWrongKindIsAnError) {
    // A value of the wrong kind fails before anything is written, so the text keeps its 20 '#'. An
    // integer does not fit F, and a logical does not fit I.
    const std::vector<RecordCase> cases{
        {"(I5)", {2.5}, "Item 1 of formatted output does not fit descriptor I5"},
        {"(I2,F5.2)", {1, 3}, "Item 2 of formatted output does not fit descriptor F5.2"},
        {"(A)", {3}, "Item 1 of formatted output does not fit descriptor A"},
        {"(E12.4)",
         {std::string_view("x")},
         "Item 1 of formatted output does not fit descriptor E12.4"},
        {"(I1)", {true}, "Item 1 of formatted output does not fit descriptor I1"},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.format);
        std::string text(20, '#');
        EXPECT_GT(util::write_record(text, c.format, c.values), 0);
        EXPECT_EQ(util::last_record_error(), c.expected);
        EXPECT_EQ(text, std::string(20, '#'));
    }
}

TEST(RecordWrite, ValuesWithoutDataDescriptorAreAnError) {
    std::string text(10, '#');
    // Values left over with no data descriptor to take them are an error, also after an earlier
    // value has used one.
    EXPECT_GT(util::write_record(text, "('abc')", {5}), 0);
    EXPECT_EQ(util::last_record_error(),
              "Format list has no data descriptor for the remaining values");
    EXPECT_GT(util::write_record(text, "(I1, 2('x'))", {1, 2}), 0);
    EXPECT_GT(util::write_record(text, "()", {1}), 0);
}

TEST(RecordWrite, UnopenedChannelIsAnError) {
    util::close_channel(77);
    EXPECT_GT(util::write_record(77, "(I3)", {1}), 0);
    EXPECT_EQ(util::last_record_error(), "Cannot write: channel 77 is not open");
    // Writing to util::console_input fails too.
    EXPECT_GT(util::write_record(util::console_input, "(I3)", {1}), 0);
}

TEST(RecordWrite, LongRecordsStopAtTheRecordLimit) {
    std::string text(10001, '#');
    // A record of 10001 characters is allowed. 110 groups of 10000X exceed 1048576 characters and
    // return 5. 200 times 5000 'xy' is exactly 1000000 items, within the list limit, but makes
    // 2000000 characters and also returns 5, with the short text left untouched.
    EXPECT_EQ(util::write_record(text, "(10000X,'a')", {}), 0);
    EXPECT_EQ(text.back(), 'a');
    std::string small(10, '#');
    EXPECT_EQ(util::write_record(small, "(110(10000X),'a')", {}), 5);
    EXPECT_EQ(util::last_record_error(), "Record longer than 1048576 characters");
    EXPECT_EQ(util::write_record(small, "(200(5000('xy')))", {}), 5);
    EXPECT_EQ(small, std::string(10, '#'));
}

}  // namespace
