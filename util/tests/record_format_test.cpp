/*
 * Checks that util::write_record and util::read_record reject malformed format lists. Every entry
 * of one table of bad lists must make both calls return 2 and leave the output text or the
 * variable untouched. On output, the error message must also start with the quoted list and
 * contain the entry's reason. Further tests bound how deep groups may nest, repeat one list, and
 * run 1200 distinct lists in turn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "util/record.hpp"

namespace {

// Pairs a malformed list with a fragment of the error message, which is matched as a substring,
// not as the whole message.
struct BadList {
    const char* format;
    const char* reason;  // part of the message
};

// The last two entries reach the item limit through nesting: 1000 times 1001 is 1001000 items, and
// seven groups of 10 give 10^7.
const BadList bad_lists[] = {
    {"I2", "it must begin with \"(\""},
    {"", "it must begin with \"(\""},
    {"(I2", "missing \")\""},
    {"((I2)", "missing \")\""},
    {"(I2))", "characters follow the closing \")\" at character 5"},
    {"(Q2)", "unknown descriptor \"Q\" at character 2"},
    {"(3Q)", "unknown descriptor \"Q\""},
    {"(I)", "missing width after \"I\""},
    {"(F8)", "missing \".d\" after F8"},
    {"(F8.)", "missing digits after \".\""},
    {"(E0.3)", "width 0 after \"E\""},
    {"(A0)", "width 0 after \"A\""},
    {"(3'x')", "a count before \"'\""},
    {"(2$)", "a count before \"$\""},
    {"('abc)", "a quoted text without its closing quote"},
    {"(,I2)", "an item is missing before \",\""},
    {"(I2,)", "an item is missing before \")\""},
    {"(I2,,I3)", "an item is missing before \",\""},
    {"(I2,3)", "a count without a descriptor"},
    {"(T)", "missing column after \"T\""},
    {"(T0)", "column 0 after \"T\""},
    {"(0I2)", "a count of 0"},
    {"(0X)", "a count of 0"},
    {"(99999I2)", "a number above 10000"},
    {"(I20000)", "a number above 10000"},
    {"(5H12)", "fewer characters than the count of \"H\""},
    {"(H)", "\"H\" without its count of characters"},
    {"(BZ)", "unknown descriptor after \"B\""},
    {"(1P,E12.4)", "unknown descriptor \"P\""},
    {"(E12.4E2)", "missing \".d\" after E2"},
    {"(1000(1001('x')))", "its repeats expand it to more than 1000000 items"},
    {"(10(10(10(10(10(10(10(I2))))))))", "its repeats expand it to more than 1000000 items"},
};

TEST(RecordFormatList, MalformedListsAreErrorsOnOutput) {
    for (const BadList& bad : bad_lists) {
        SCOPED_TRACE(bad.format);
        // The 20 '#' characters show that a rejected list writes nothing into the text, not even
        // the blank padding a good write leaves.
        std::string text(20, '#');
        EXPECT_EQ(util::write_record(text, bad.format, {1}), 2);
        EXPECT_EQ(text, std::string(20, '#'));
        const std::string& message = util::last_record_error();
        // rfind from position 0 tests a prefix, so the message must begin with the quoted list.
        EXPECT_EQ(message.rfind("Bad format list \"" + std::string(bad.format) + "\": ", 0), 0u)
            << message;
        EXPECT_NE(message.find(bad.reason), std::string::npos) << message;
    }
}

TEST(RecordFormatList, MalformedListsAreErrorsOnInput) {
    for (const BadList& bad : bad_lists) {
        SCOPED_TRACE(bad.format);
        std::int32_t value = 7;
        // The value 7 must survive, so a rejected list assigns nothing.
        EXPECT_EQ(util::read_record("12", bad.format, {&value}), 2);
        EXPECT_EQ(value, 7);
    }
}

TEST(RecordFormatList, GroupsNestedTooDeep) {
    // Forty levels of groups fail and thirty pass, so the depth limit lies between 30 and 39.
    const std::string deep = std::string(40, '(') + "I2" + std::string(40, ')');
    std::string text(2, ' ');
    EXPECT_EQ(util::write_record(text, deep, {1}), 2);
    EXPECT_NE(util::last_record_error().find("groups nested too deep"), std::string::npos);
    const std::string allowed = std::string(30, '(') + "I2" + std::string(30, ')');
    EXPECT_EQ(util::write_record(text, allowed, {1}), 0);
    // I2 right-justifies the 1 after one blank.
    EXPECT_EQ(text, " 1");
}

// The same list is parsed once and then taken from the cache; a malformed list is never
// cached, so it fails each time.
TEST(RecordFormatList, RepeatedUseGivesTheSameResult) {
    // Alternating a good list and a bad one shows that a failure leaves the reused good list
    // working, and that the bad list fails again on each pass.
    for (int i = 0; i < 3; ++i) {
        std::string text(4, ' ');
        EXPECT_EQ(util::write_record(text, "(I4)", {i}), 0);
        EXPECT_EQ(text, "   " + std::to_string(i));
        EXPECT_EQ(util::write_record(text, "(I4", {i}), 2);
    }
}

TEST(RecordFormatList, ManyDifferentListsStayCorrect) {
    // Widths 1 to 1200 give 1200 different lists, and each must still produce width-1 blanks
    // followed by the 7, e.g. "  7" for I3.
    for (int width = 1; width <= 1200; ++width) {
        const std::string format = "(I" + std::to_string(width) + ")";
        std::string text(static_cast<std::size_t>(width), '#');
        ASSERT_EQ(util::write_record(text, format, {7}), 0);
        ASSERT_EQ(text, std::string(static_cast<std::size_t>(width) - 1, ' ') + "7");
    }
}

}  // namespace
