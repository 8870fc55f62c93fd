/*
 * Tests formatted input through util::read_record, from a text in memory or from a file channel,
 * and util::read_whole_record. Field tables fix how I, E, F, G and A descriptors turn a field's
 * characters into a value, including blanks, implied decimals, exponent forms and rejected fields.
 * Record tests cover X and T positioning, short records, slash and reversion over file records,
 * and the return codes for bad values, mismatched variables, literals, end of file and unopened
 * channels. InputFile writes its bytes to a temporary file, opens it on channel 42, and on
 * destruction closes the channel and removes the file.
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

// A file with the given bytes, open for reading on a channel.
class InputFile {
public:
    static constexpr int channel = 42;

    explicit InputFile(const std::string& bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("record_read_" + std::to_string(::getpid()) + ".txt")) {
        // Binary mode keeps "\r\n" in the file so line-end handling is tested on real carriage
        // returns.
        std::ofstream(path_, std::ios::binary) << bytes;
        EXPECT_EQ(util::open_channel(channel, path_.string(), util::OpenMode::read), 0);
    }
    ~InputFile() {
        util::close_channel(channel);
        std::filesystem::remove(path_);
    }

private:
    std::filesystem::path path_;
};

struct IntegerCase {
    const char* format;
    const char* text;
    std::int32_t expected;
};

TEST(RecordReadFields, Integers) {
    // Blanks inside a field are ignored, so I4 on " 1 2" gives 12, and an empty or blank field
    // reads as 0. A field takes only its width: I4 on "12345" reads 1234, and I2 on "12xyz" never
    // sees the letters.
    const IntegerCase cases[] = {
        {"(BN,I4)", "", 0},
        {"(BN,I4)", "    ", 0},
        {"(BN,I4)", "12345", 1234},
        {"(I4)", "  -7", -7},
        {"(I4)", " 1 2", 12},
        {"(I4)", "+12 ", 12},
        {"(BN,I1)", "5", 5},
        {"(I11)", "-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"(I11)", " 2147483647", std::numeric_limits<std::int32_t>::max()},
        {"(I2)", "12xyz", 12},
        {"(2X,I2)", "ab34", 34},
        {"(T3,I2)", "1234", 34},
        {"(i3)", "  9", 9},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " \"" + c.text + "\"");
        std::int32_t value = -99;
        EXPECT_EQ(util::read_record(c.text, c.format, {&value}), 0) << util::last_record_error();
        EXPECT_EQ(value, c.expected);
    }
}

TEST(RecordReadFields, BadIntegers) {
    // Each bad field returns 1, leaves the variable at -99, and gives a message starting with the
    // item number. 2147483648 is one past the int32 maximum.
    const IntegerCase cases[] = {
        {"(I4)", "12a4", 0}, {"(I4)", "1.5", 0},         {"(I3)", "+", 0},
        {"(I4)", "1-2", 0},  {"(I11)", "2147483648", 0}, {"(I4)", "1e2", 0},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " \"" + c.text + "\"");
        std::int32_t value = -99;
        EXPECT_EQ(util::read_record(c.text, c.format, {&value}), 1);
        EXPECT_EQ(value, -99);
        EXPECT_EQ(util::last_record_error().rfind("Bad integer in item 1 of formatted input", 0),
                  0u);
    }
}

struct RealCase {
    const char* format;
    const char* text;
    double expected;
};

TEST(RecordReadFields, Reals) {
    // With no decimal point, E12.4 takes the last four digits as decimals: "12345" is 1.2345 and
    // "12345E2" is 123.45. A written point overrides this, so "1.5" stays 1.5. F8.4 gives 0.0001
    // for "1" and 0.01 for "1E2", and G10.3 turns "25" into 0.025. The exponent letter may be E or
    // D, or be left out before the sign. Embedded blanks are dropped, so "  1 2 . 5  " reads as
    // 12.5.
    const RealCase cases[] = {
        {"(E12.4)", "12345", 1.2345},   {"(E12.4)", "1.5", 1.5},
        {"(E12.4)", "1.5e-3", 0.0015},  {"(E12.4)", "1.5-3", 0.0015},
        {"(E12.4)", "1.5+3", 1500.0},   {"(E12.4)", "1.5D2", 150.0},
        {"(E12.4)", "1.5d-2", 0.015},   {"(E12.4)", "  -12345", -1.2345},
        {"(E12.4)", "12345E2", 123.45}, {"(E12.4)", "", 0.0},
        {"(E12.4)", "   .5", 0.5},      {"(E12.4)", "7.", 7.0},
        {"(BN,E12.0)", "5", 5.0},       {"(E12.0)", "  1 2 . 5  ", 12.5},
        {"(F8.4)", "1", 0.0001},        {"(F8.4)", "1E2", 0.01},
        {"(F8.3)", "-1.25", -1.25},     {"(G10.3)", "25", 0.025},
        {"(E12.4)", "1e-400", 0.0},     {"(e12.4)", "-2.5E+01", -25.0},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " \"" + c.text + "\"");
        double value = -99;
        EXPECT_EQ(util::read_record(c.text, c.format, {&value}), 0) << util::last_record_error();
        EXPECT_DOUBLE_EQ(value, c.expected);
    }
}

TEST(RecordReadFields, SpecialReals) {
    double value = 0;
    EXPECT_EQ(util::read_record("inf", "(E12.4)", {&value}), 0);
    EXPECT_EQ(value, std::numeric_limits<double>::infinity());
    EXPECT_EQ(util::read_record("  -Infinity", "(E12.4)", {&value}), 0);
    EXPECT_EQ(value, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(util::read_record("NaN", "(F8.2)", {&value}), 0);
    EXPECT_TRUE(std::isnan(value));
}

TEST(RecordReadFields, BadReals) {
    // Each text is rejected as a whole field: a dangling exponent, two points, a doubled sign, a
    // lone point, an overflow like 1e400, and trailing letters. All return 1 with one message
    // ending in the descriptor.
    const char* texts[] = {"abc", "1.5E", "1.2.3", "1.5E+", "--1", ".", "1e400", "1.5x", "Infx"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        double value = -99;
        EXPECT_EQ(util::read_record(text, "(E12.4)", {&value}), 1);
        EXPECT_EQ(value, -99);
        EXPECT_EQ(util::last_record_error(),
                  "Bad real number in item 1 of formatted input (E12.4)");
    }
}

TEST(RecordReadFields, SinglePrecisionRoundsOnce) {
    float value = 0;
    EXPECT_EQ(util::read_record("0.1", "(E12.4)", {&value}), 0);
    EXPECT_EQ(value, 0.1f);
    // Halfway between two floats when read as a double first; rounded directly it is
    // the float above.
    EXPECT_EQ(util::read_record("1.00000005960464477550", "(E30.4)", {&value}), 0);
    EXPECT_EQ(value, std::nextafter(1.0f, 2.0f));
    // 1.0e39 is beyond the float range, so the read fails with 1 although a double could hold it.
    EXPECT_EQ(util::read_record("1.0e39", "(E12.4)", {&value}), 1);
}

struct TextCase {
    const char* format;
    const char* text;
    std::size_t length;
    const char* expected;
};

TEST(RecordReadFields, Texts) {
    // An A field of width w takes w characters, then fits them to the variable's length. "(A10)"
    // into 6 characters keeps the rightmost six, and "(A3)" into 5 pads to "abc  ". Plain "(A)"
    // uses the variable's length as its width. Quotes and commas are ordinary characters here.
    const TextCase cases[] = {
        {"(A10)", "    DISCRP", 6, "DISCRP"},
        {"(A3)", "abcdef", 5, "abc  "},
        {"(A)", "ab", 5, "ab   "},
        {"(A)", "abcdefg", 5, "abcde"},
        {"(A5)", "a'\"b,", 5, "a'\"b,"},
        {"(2X,A2)", "abcdef", 2, "cd"},
        {"(A77)", "title", 77, "title"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " \"" + c.text + "\"");
        std::string value(c.length, '#');
        EXPECT_EQ(util::read_record(c.text, c.format, {&value}), 0);
        std::string expected(c.expected);
        expected.resize(c.length, ' ');
        EXPECT_EQ(value, expected);
    }
}

TEST(RecordRead, LabelAndSixFields) {
    const std::string record =
        " Parameter    DISCRP    OSCILL    STABIL    SYSDEV    POSITV    VALCEN";
    std::string label(10, ' ');
    std::vector<std::string> names(6, std::string(6, ' '));
    std::vector<util::InRef> variables{&label};
    for (std::string& name : names) variables.emplace_back(&name);
    // 6A10 fills six variables in turn, and the blank after the comma in the list is ignored.
    EXPECT_EQ(util::read_record(record, "(A10, 6A10)", variables), 0);
    EXPECT_EQ(label, " Parameter");
    EXPECT_EQ(names[0], "DISCRP");
    EXPECT_EQ(names[5], "VALCEN");

    std::vector<double> weights(6, 0.0);
    variables = {&label};
    for (double& weight : weights) variables.emplace_back(&weight);
    // The record holds only five numbers, so the sixth F10.3 field lies past its end and reads as
    // 0.0. The label keeps its trailing blanks.
    EXPECT_EQ(util::read_record(" Weight        1.000     3.000    10.000     1.000     1.000",
                                "(A10, 6F10.3)", variables),
              0);
    EXPECT_EQ(label, " Weight   ");
    EXPECT_EQ(weights, (std::vector<double>{1.0, 3.0, 10.0, 1.0, 1.0, 0.0}));
}

TEST(RecordRead, ShortRecordCountsAsBlanks) {
    std::int32_t a = -1;
    std::int32_t b = -1;
    std::string c(3, '#');
    // Fields past the end of the record read as blanks: the second I4 gives 0 and A3 gives three
    // blanks.
    EXPECT_EQ(util::read_record("  12", "(I4,I4,A3)", {&a, &b, &c}), 0);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, "   ");
}

TEST(RecordRead, PositionsMoveBothWays) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    // T goes to an absolute column, so the later T1 moves back and reads "12" after "34" was
    // taken.
    EXPECT_EQ(util::read_record("1234", "(T3,I2,T1,I2)", {&a, &b}), 0);
    EXPECT_EQ(a, 34);
    EXPECT_EQ(b, 12);
}

TEST(RecordRead, SlashAndReversionReadFurtherRecords) {
    InputFile file("1 2\r\n  3  4\n  5\n  6\n");
    std::int32_t values[5] = {};
    // On a file, a slash moves to the next record: I1 reads 1 from "1 2", then I3 reads 3 from "
    // 3  4".
    EXPECT_EQ(util::read_record(InputFile::channel, "(I1/I3)", {&values[0], &values[1]}), 0);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 3);
    // Reversion: three values a record, the rest of the last record is not read.
    EXPECT_EQ(util::read_record(InputFile::channel, "(3I3)", {&values[2], &values[3]}), 0);
    // Both values come from the record "  5". The second I3 lies past its end and reads 0, and the
    // next read starts at "  6".
    EXPECT_EQ(values[2], 5);
    EXPECT_EQ(values[3], 0);
    EXPECT_EQ(util::read_record(InputFile::channel, "(I3)", {&values[4]}), 0);
    EXPECT_EQ(values[4], 6);
    // Reading past the last line returns -1 and names the channel in the message.
    EXPECT_EQ(util::read_record(InputFile::channel, "(I3)", {&values[4]}), -1);
    EXPECT_EQ(util::last_record_error(), "End of file on channel 42");
}

TEST(RecordRead, ReversionOverSeveralRecords) {
    InputFile file("  0.100E+01  0.200E+01\n  0.300E+01\n");
    std::vector<double> values(3, 0.0);
    // With three variables and two fields per record, the list starts again on a new record for
    // the third value.
    EXPECT_EQ(
        util::read_record(InputFile::channel, "(2E11.3)", {&values[0], &values[1], &values[2]}), 0);
    EXPECT_EQ(values, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST(RecordRead, TextInMemoryIsOneRecord) {
    std::int32_t a = 0;
    std::int32_t b = 5;
    // A text in memory is one record even with a newline inside, so the slash finds no next
    // record. The call returns -1, a keeps its new 1, and b keeps 5.
    EXPECT_EQ(util::read_record(" 1\n 2", "(I2/I2)", {&a, &b}), -1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(util::last_record_error(), "End of the text in memory");
}

TEST(RecordRead, ValuesReadBeforeAFailureKeepTheirNewValues) {
    std::int32_t a = -1;
    std::int32_t b = -1;
    // a receives 1 before "abc" fails as item 2, and the read returns 1 without undoing a.
    EXPECT_EQ(util::read_record("  1abc", "(2I3)", {&a, &b}), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(util::last_record_error(), "Bad integer in item 2 of formatted input (I3)");
}

TEST(RecordRead, VariableOfTheWrongKindIsAnError) {
    double real = 0;
    std::int32_t integer = 0;
    std::string text(3, ' ');
    bool logical = false;
    // A variable of the wrong kind returns 3 and names the item and descriptor. I0 and F0.2, which
    // output accepts, also return 3 on input.
    EXPECT_EQ(util::read_record("12", "(I4)", {&real}), 3);
    EXPECT_EQ(util::last_record_error(), "Item 1 of formatted input does not fit descriptor I4");
    EXPECT_EQ(util::read_record("12", "(A)", {&integer}), 3);
    EXPECT_EQ(util::read_record("12", "(F8.3)", {&text}), 3);
    EXPECT_EQ(util::read_record("T", "(A1)", {&logical}), 3);
    EXPECT_EQ(util::read_record("12", "(I0)", {&integer}), 3);
    EXPECT_EQ(util::read_record("12", "(F0.2)", {&real}), 3);
}

TEST(RecordRead, LiteralCannotBeRead) {
    std::int32_t value = 0;
    // A literal makes the list unusable for input, with return 2, the same code as a malformed
    // list.
    EXPECT_EQ(util::read_record("x 12", "('x',I3)", {&value}), 2);
    EXPECT_EQ(util::last_record_error(), "A format list with a literal cannot be used for input");
}

TEST(RecordRead, ControlItemsWithoutEffectOnInput) {
    std::int32_t value = 0;
    // BN and $ are accepted on input and change nothing here.
    EXPECT_EQ(util::read_record(" 12", "(BN,I3,$)", {&value}), 0);
    EXPECT_EQ(value, 12);
}

TEST(RecordRead, WithoutVariablesOneRecordIsSkipped) {
    InputFile file("first\nsecond\n");
    // An empty list with no variables still consumes one record, so the next read gets "second".
    EXPECT_EQ(util::read_record(InputFile::channel, "()", {}), 0);
    std::string text(6, ' ');
    EXPECT_EQ(util::read_record(InputFile::channel, "(A)", {&text}), 0);
    EXPECT_EQ(text, "second");
}

TEST(RecordRead, AWholeRecordKeepsEveryCharacterOfALongLine) {
    const std::string long_line = "name" + std::string(300, ' ') + "tail";
    InputFile file(long_line + "\r\nshort\nlast");
    std::string record = "left over";
    // Each call replaces the string's contents with one full line, here 308 characters. It drops
    // "\r\n" or "\n" and takes a last line that has no line end. After that it returns -1, and an
    // unopened channel gives a positive code.
    EXPECT_EQ(util::read_whole_record(InputFile::channel, record), 0);
    EXPECT_EQ(record, long_line);
    EXPECT_EQ(util::read_whole_record(InputFile::channel, record), 0);
    EXPECT_EQ(record, "short");
    EXPECT_EQ(util::read_whole_record(InputFile::channel, record), 0);
    EXPECT_EQ(record, "last");
    EXPECT_EQ(util::read_whole_record(InputFile::channel, record), -1);
    EXPECT_EQ(util::last_record_error(), "End of file on channel 42");
    util::close_channel(78);
    EXPECT_GT(util::read_whole_record(78, record), 0);
    EXPECT_EQ(util::last_record_error(), "Cannot read: channel 78 is not open");
}

TEST(RecordRead, EndOfFileAndUnopenedChannel) {
    InputFile file("");
    std::int32_t value = 3;
    // An empty file returns -1 before any field is read, so the value stays 3.
    EXPECT_EQ(util::read_record(InputFile::channel, "(I3)", {&value}), -1);
    EXPECT_EQ(value, 3);
    util::close_channel(78);
    EXPECT_GT(util::read_record(78, "(I3)", {&value}), 0);
    EXPECT_EQ(util::last_record_error(), "Cannot read: channel 78 is not open");
    // util::console_output cannot be read, and the message names channel 6.
    EXPECT_GT(util::read_record(util::console_output, "(I3)", {&value}), 0);
    EXPECT_EQ(util::last_record_error(), "Cannot read from channel 6");
}

}  // namespace
