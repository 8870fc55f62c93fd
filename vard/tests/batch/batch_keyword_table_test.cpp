/*
 * Checks the batch build's keyword table. The fixture clears the table and loads it with tabini
 * before each test, and clears it again afterwards. Tests read entries through table_entry,
 * itable, ctable and rtable, and change them with set_value or by setting status directly. A
 * request that cannot be answered throws KeywordUnanswerable. An unknown keyword ends the process
 * with exit code 1 and prints nothing, which the death test checks in a child that loads its own
 * table.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "keyword_table.hpp"

// The batch engine's table: 39 ready entries with 25-character values, no file, no console.

namespace vard {
namespace {

// Callers must pass a length no shorter than text; for example, padded("none", 25) gives "none"
// followed by 21 blanks.
std::string padded(const std::string& text, std::size_t length) { return text + std::string(length - text.size(), ' '); }

class BatchKeywordTableTest : public testing::Test {
protected:
    void SetUp() override {
        reset_keyword_table();
        tabini(8, "UNIXGNU");
    }
    void TearDown() override { reset_keyword_table(); }
};

TEST_F(BatchKeywordTableTest, LoadsItsOwnBuiltInTable) {
    ASSERT_EQ(keyword_count(), 39u);
    ASSERT_EQ(value_length(), 25u);
    // The batch build's defaults where they differ from the interactive build's.
    const struct {
        std::string keyword;
        std::string field;
    } cases[] = {
        {"PRINTER", "postscr"}, {"INPUT1", ""},        {"INPUT2", "none"},  {"NSKIP1", "   0"},
        {"RMAX", ""},           {"FORFAC", " none"},   {"KERNEL", "kern.bin"}, {"IDET", "  1"},
        {"NREAL", "  0"},       {"ALPHA", "  1.0"},    {"SPOT1", "  none"}, {"SPOT2", "  none"},
        {"PLOINP", "  No"},     {"PLORES", "  No"},    {"EVAERR", "  Yes"}, {"PLOERR", "  No"},
        {"NEXTJOB", "  No"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        const KeywordEntry& entry = table_entry(c.keyword);
        // Defaults are stored at the 25-character value width, so an empty field is 25 blanks.
        EXPECT_EQ(entry.default_text, padded(c.field, 25));
        // In a freshly loaded table every value still equals its default.
        EXPECT_EQ(entry.value, entry.default_text);
    }
    ASSERT_EQ(vardcfg().size(), 39u);
    for (const KeywordEntry& entry : vardcfg()) {
        SCOPED_TRACE(entry.keyword);
        EXPECT_EQ(entry.status, EntryStatus::ready);
        // Keywords are stored at a fixed width of 7, yet lookups by the short name, such as
        // "RMAX", still succeed.
        EXPECT_EQ(entry.keyword.size(), 7u);
        EXPECT_EQ(entry.description.size(), 37u);
        EXPECT_EQ(entry.help.size(), 60u);
    }
    EXPECT_EQ(table_entry("RAD56").description, "Cylinder radius  / relative thickness");
    EXPECT_EQ(table_entry("PLORES").help, padded("Answer \"Y\" if you want to plot the solution", 60));
}

TEST_F(BatchKeywordTableTest, KeywordsAfterTheMissingAlphaPlotMoveUp) {
    const struct {
        std::string keyword;
        int number;
    } cases[] = {{"PRINTER", 1}, {"PLOINP", 35}, {"PLOALPH", 0}, {"PLORES", 36}, {"EVAERR", 37}, {"PLOERR", 38},
                 {"NEXTJOB", 39}};
    // Numbers are 1-based positions; PLOALPH, which this table lacks, gives 0, and the four
    // entries that follow it count from 35 to 39.
    for (const auto& c : cases) EXPECT_EQ(itable(c.keyword), c.number) << c.keyword;
}

TEST_F(BatchKeywordTableTest, AnswersFromTheTableWithoutAsking) {
    int flag = 0;
    // Without a length argument the answer is padded to answer_length.
    EXPECT_EQ(ctable("ALPHA", flag), padded("1.0", answer_length));
    EXPECT_EQ(ctable("INPUT2", flag, 40), padded("none", 40));
    EXPECT_EQ(ctable("INPUT1", flag, 40), std::string(40, ' '));
    // The field "  Yes" comes back as "Yes" at length 3, so leading blanks are dropped before the
    // length is fitted.
    EXPECT_EQ(ctable("EVAERR", flag, 3), "Yes");
    EXPECT_EQ(rtable("ALPHA", flag), 1.0);
    EXPECT_EQ(rtable("NREAL", flag), 0.0);
    EXPECT_EQ(rtable("IDET", flag), 1.0);
    EXPECT_EQ(rtable("RMAX", flag), 0.0);  // a blank field reads as zero
    // Successful reads leave the flag at 0.
    EXPECT_EQ(flag, 0);
}

TEST_F(BatchKeywordTableTest, TakesTheValuesTheBatchFormWrites) {
    table_entry("RMAX").set_value("150.5");
    table_entry("NSKIP1").set_value("12");
    table_entry("INPUT1").set_value(std::string(30, 'd'));
    int flag = 0;
    EXPECT_EQ(rtable("RMAX", flag), 150.5);
    EXPECT_EQ(rtable("NSKIP1", flag), 12.0);
    // The 30-character value was kept only to the 25-character width, then padded to the requested
    // 40.
    EXPECT_EQ(ctable("INPUT1", flag, 40), padded(std::string(25, 'd'), 40));
}

TEST_F(BatchKeywordTableTest, EveryCallStartsFromTheBuiltInTable) {
    table_entry("RMAX").set_value("150.5");
    table_entry("ALPHA").status = EntryStatus::no_value;
    // Reloading restores both the value and the status that the test had changed.
    tabini(8, "UNIXGNU");
    EXPECT_EQ(table_entry("RMAX").value, std::string(25, ' '));
    EXPECT_EQ(table_entry("ALPHA").status, EntryStatus::ready);
}

TEST_F(BatchKeywordTableTest, ValueWithoutAnAnswerIsReportedToTheCaller) {
    const struct {
        std::string name;
        std::string keyword;
        bool number;
        int flag;
        std::string value;  // set before asking, when not empty
        EntryStatus status;
    } cases[] = {
        {"text rejected by the caller", "OUTPUT", false, 1, "", EntryStatus::ready},
        {"number rejected by the caller", "RMAX", true, -3, "", EntryStatus::ready},
        {"text not ready", "ISCALE", false, 0, "", EntryStatus::no_value},
        {"number offered as a default only", "NREAL", true, 0, "", EntryStatus::default_offered},
        {"number that does not convert", "RMAX", true, 0, "wide", EntryStatus::ready},
        {"number that is not finite", "DEVIAT", true, 0, "nan", EntryStatus::ready},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tabini(8, "UNIXGNU");
        KeywordEntry& entry = table_entry(c.keyword);
        // An empty case value leaves the built-in default in place.
        if (!c.value.empty()) entry.set_value(c.value);
        entry.status = c.status;
        // A nonzero incoming flag (1 or -3) makes even a ready entry throw; with flag 0, the
        // no_value and default_offered statuses throw, as do the numbers "wide" and "nan".
        int flag = c.flag;
        if (c.number) {
            EXPECT_THROW(rtable(c.keyword, flag), KeywordUnanswerable);
        } else {
            EXPECT_THROW(ctable(c.keyword, flag), KeywordUnanswerable);
        }
    }
}

TEST(BatchKeywordTableDeathTest, UnknownKeywordEndsTheProgramSilently) {
    const struct {
        std::string name;
        void (*ask)();
    } cases[] = {
        {"the interactive build's alpha plot", [] { int flag = 0; ctable("PLOALPH", flag); }},
        {"a number", [] { int flag = 0; rtable("NOSUCH", flag); }},
        {"an entry", [] { table_entry("nreal"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The child sends stdout to stderr so any printing would fail the empty-output match; if
        // dup2 fails it aborts instead of exiting with 1. If the call returns, the child exits
        // with 0, which fails the check, so only exiting with code 1 passes. The lowercase "nreal"
        // case shows that lookup is case-sensitive.
        EXPECT_EXIT(
            {
                if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) std::abort();
                reset_keyword_table();
                tabini(8, "UNIXGNU");
                c.ask();
                std::exit(0);
            },
            testing::ExitedWithCode(1), testing::Eq(""));
    }
}

}  // namespace
}  // namespace vard
