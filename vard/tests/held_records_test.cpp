#include "held_records.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <string>

#include "test_support/program_run.hpp"
#include "util/channel_numbers.hpp"
#include "util/channels.hpp"
#include "util/safe_output.hpp"

// Records held on a channel: taken whole, dropped back to a mark, written on after a drop, and
// never bound by a file-size limit.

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

// The records are no file: a file-size limit (ulimit -f) does not bind them.
TEST(HeldRecordsTest, AFileSizeLimitDoesNotBindThem) {
    const std::string outcome = test_support::in_child_process([] {
        util::ignore_file_size_signal();
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no file-size limit");
        HeldRecords held;
        if (held.hold(channel) != 0) return std::string("no hold");
        const std::string line(99, 'x');
        for (int k = 0; k < 100; ++k) {
            if (util::write_text(channel, line) != 0 || util::end_record(channel) != 0) return "record " + std::to_string(k);
        }
        std::string records;
        if (const int status = held.take(channel, records); status != 0) return std::string(std::strerror(status));
        return records.size() == 100 * (line.size() + 1) ? std::string() : "held " + std::to_string(records.size());
    });
    EXPECT_EQ(outcome, "");
}

}  // namespace
}  // namespace vard
