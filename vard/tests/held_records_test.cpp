#include "held_records.hpp"

#include <gtest/gtest.h>

#include <string>

#include "util/channel_numbers.hpp"
#include "util/channels.hpp"

// Records held on a channel: taken whole, dropped back to a mark, and written on after a drop.

namespace vard {
namespace {

constexpr int channel = util::engine_channels::output;

void write_line(const std::string& text) {
    ASSERT_EQ(util::write_text(channel, text), 0);
    ASSERT_EQ(util::end_record(channel), 0);
}

TEST(HeldRecordsTest, HoldsWhatTheChannelWritesUntilItIsTaken) {
    HeldRecords held;
    ASSERT_EQ(held.hold(channel), 0);
    write_line("banner");
    std::size_t data_input = 0;
    ASSERT_EQ(held.mark(channel, data_input), 0);
    EXPECT_EQ(data_input, 7u);
    write_line("refused attempt");
    ASSERT_EQ(held.drop_after(channel, data_input), 0);
    write_line("the job that ran");

    std::string records;
    ASSERT_EQ(held.take(channel, records), 0);
    EXPECT_EQ(records, "banner\nthe job that ran\n");
    // Taken, the records are no longer held and the channel is closed.
    EXPECT_FALSE(util::channel_is_open(channel));
    EXPECT_NE(held.mark(channel, data_input), 0);
}

TEST(HeldRecordsTest, ANewHoldStartsEmpty) {
    HeldRecords held;
    ASSERT_EQ(held.hold(channel), 0);
    write_line("first job");
    ASSERT_EQ(held.hold(channel), 0);
    write_line("second job");
    std::string records;
    ASSERT_EQ(held.take(channel, records), 0);
    EXPECT_EQ(records, "second job\n");
}

}  // namespace
}  // namespace vard
