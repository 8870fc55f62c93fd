/*
 * Exercises the numbered channel layer from end to end. A fixture gives each test a private
 * temporary directory and one channel number. Through them the tests open files in read, write,
 * append, replace and scratch modes, drive the record writer, the list writer and the line reader,
 * and check the bytes left on disk. Channels are global state keyed by number, so the fixture
 * closes its channel in TearDown, and the free-standing tests use other numbers or the console
 * channels, which stay open. Failures come back as nonzero statuses, except from require_record,
 * whose death tests check the exit status and the message.
 */
#include "util/channels.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "util/record.hpp"

namespace {

class ChannelFile : public ::testing::Test {
protected:
    static constexpr int channel = 45;

    // Builds the path of a named file inside the fixture's directory, so "a" becomes
    // <directory>/a.txt; the default name is the file most tests use.
    std::string path(const std::string& name = "a") const {
        return (directory_ / (name + ".txt")).string();
    }
    // Reads the whole file in binary mode, so carriage returns and a missing final line end appear
    // unchanged in comparisons.
    std::string bytes(const std::string& name = "a") const {
        std::ifstream file(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), {});
    }
    // Writes the contents exactly, with no line end added, through a temporary stream that is
    // closed at the end of the statement, so the file is complete before the channel opens it.
    void create(const std::string& contents, const std::string& name = "a") const {
        std::ofstream(path(name), std::ios::binary) << contents;
    }

    void SetUp() override { std::filesystem::create_directories(directory_); }
    // Closing the channel before removing the directory keeps a test that stopped part-way from
    // leaving the shared channel number open for the next test.
    void TearDown() override {
        util::close_channel(channel);
        std::filesystem::remove_all(directory_);
    }

private:
    // Keyed by process id, so several runs of the test binary on one machine do not share files.
    std::filesystem::path directory_ =
        std::filesystem::temp_directory_path() / ("channels_test_" + std::to_string(::getpid()));
};

// Worked example of the formats: the slash writes an empty record, 10X gives ten blanks and I2
// prints 1 as " 1", so the first write yields "\n          Run 1"; each E12.4 value fills twelve
// columns as "  0.1000E+01", and only two fields appear because only two values are given.
TEST_F(ChannelFile, WriteRecordsThenReadThemBack) {
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::write), 0);
    EXPECT_TRUE(util::channel_is_open(channel));
    EXPECT_EQ(util::write_record(channel, "(/10X,'Run',I2)", {1}), 0);
    EXPECT_EQ(util::write_record(channel, "(5E12.4)", {1.0, 2.0}), 0);
    EXPECT_EQ(util::write_list(channel, {std::string_view("x ="), 3}), 0);
    util::close_channel(channel);
    EXPECT_FALSE(util::channel_is_open(channel));
    EXPECT_EQ(bytes(), "\n          Run 1\n  0.1000E+01  0.2000E+01\n x =           3\n");

    // Reading back, the slash skips the empty record and 13X skips the ten blanks plus "Run",
    // which leaves I2 to read " 1".
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::read), 0);
    std::int32_t run = 0;
    EXPECT_EQ(util::read_record(channel, "(/13X,I2)", {&run}), 0);
    EXPECT_EQ(run, 1);
    double a = 0, b = 0;
    EXPECT_EQ(util::read_record(channel, "(2E12.4)", {&a, &b}), 0);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 2.0);
    // Rewinding returns to the first record, which is the empty one that the slash wrote.
    EXPECT_EQ(util::rewind_channel(channel), 0);
    EXPECT_EQ(util::read_line(channel), "");
    EXPECT_EQ(util::read_line(channel), "          Run 1");
}

TEST_F(ChannelFile, ReadLineStripsLineEnds) {
    // CR LF, LF, and a bare CR at the file's end each end a line; the "\r\n" and "\n" that follow
    // "two" give two empty lines, and once the end is reached, reads keep giving nullopt until the
    // channel is rewound.
    create("one\r\ntwo\n\r\n\nlast\r");
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::read), 0);
    EXPECT_EQ(util::read_line(channel), "one");
    EXPECT_EQ(util::read_line(channel), "two");
    EXPECT_EQ(util::read_line(channel), "");
    EXPECT_EQ(util::read_line(channel), "");
    EXPECT_EQ(util::read_line(channel), "last");
    EXPECT_EQ(util::read_line(channel), std::nullopt);
    EXPECT_EQ(util::read_line(channel), std::nullopt);
    EXPECT_EQ(util::rewind_channel(channel), 0);
    EXPECT_EQ(util::read_line(channel), "one");
}

TEST_F(ChannelFile, InnerCarriageReturnStays) {
    // Only a carriage return directly before a line end is removed; one inside the text is kept.
    create("a\rb\n");
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::read), 0);
    EXPECT_EQ(util::read_line(channel), "a\rb");
}

TEST_F(ChannelFile, WriteEmptiesAndAppendAdds) {
    // Write mode empties an existing file, while append mode keeps it and adds after it; the
    // append result is checked after a flush, without a close, so the flush alone must push the
    // record to the file.
    create("old\n");
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::write), 0);
    EXPECT_EQ(util::write_text(channel, "new"), 0);
    EXPECT_EQ(util::end_record(channel), 0);
    util::close_channel(channel);
    EXPECT_EQ(bytes(), "new\n");
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::append), 0);
    EXPECT_EQ(util::write_text(channel, "more"), 0);
    EXPECT_EQ(util::end_record(channel), 0);
    EXPECT_EQ(util::flush_channel(channel), 0);
    EXPECT_EQ(bytes(), "new\nmore\n");
}

TEST_F(ChannelFile, ReplaceShowsTheNewFileOnlyOnCommit) {
    // Replace mode writes to another file: after a flush the name still shows the old contents,
    // and only commit puts the new file in place and closes the channel; write_text without
    // end_record leaves "new" with no line end.
    create("old\n");
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::replace), 0);
    EXPECT_EQ(util::write_text(channel, "new"), 0);
    EXPECT_EQ(util::flush_channel(channel), 0);
    EXPECT_EQ(bytes(), "old\n");
    EXPECT_EQ(util::commit_channel(channel), 0);
    EXPECT_FALSE(util::channel_is_open(channel));
    EXPECT_EQ(bytes(), "new");

    // Closed without a commit (a run that fails half-way), the new file is dropped.
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::replace), 0);
    EXPECT_EQ(util::write_text(channel, "half"), 0);
    util::close_channel(channel);
    EXPECT_EQ(bytes(), "new");
    // A commit on a channel that is already closed reports failure.
    EXPECT_NE(util::commit_channel(channel), 0);
}

TEST_F(ChannelFile, ScratchRefusesASymbolicLink) {
    // The name given to scratch mode is a symbolic link to another file, so the open must fail
    // with ELOOP and leave the target untouched; on a plain file, scratch mode truncates it, as
    // write mode does.
    create("precious", "victim");
    std::filesystem::create_symlink(path("victim"), path());
    EXPECT_EQ(util::open_channel(channel, path(), util::OpenMode::scratch), ELOOP);
    EXPECT_EQ(bytes("victim"), "precious");
    std::filesystem::remove(path());
    create("old contents");
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::scratch), 0);
    EXPECT_EQ(util::write_text(channel, "new"), 0);
    util::close_channel(channel);
    EXPECT_EQ(bytes(), "new");
}

TEST_F(ChannelFile, OpeningAnOpenChannelClosesItsFileFirst) {
    // Reopening a channel number for another file closes the first file, which pushes its buffered
    // "first" to disk before the new file is read.
    ASSERT_EQ(util::open_channel(channel, path("a"), util::OpenMode::write), 0);
    EXPECT_EQ(util::write_text(channel, "first"), 0);
    create("second file\n", "b");
    ASSERT_EQ(util::open_channel(channel, path("b"), util::OpenMode::read), 0);
    EXPECT_EQ(bytes("a"), "first");
    EXPECT_EQ(util::read_line(channel), "second file");
}

TEST_F(ChannelFile, TrailingBlanksOfTheNameAreIgnored) {
    create("x\n");
    // Trailing blanks appended to the name are stripped before the file is opened.
    ASSERT_EQ(util::open_channel(channel, path() + "    ", util::OpenMode::read), 0);
    EXPECT_EQ(util::read_line(channel), "x");
}

// A stream of the caller's making, such as one that writes into memory, which has no name to
// open it by: the channel writes its records there and closes the stream with the channel.
TEST_F(ChannelFile, AStreamOfTheCallersMakingTakesTheRecords) {
    // open_memstream updates data and size as the stream is flushed or closed, so they are read
    // after close_channel has closed it; the buffer is the caller's to free.
    char* data = nullptr;
    std::size_t size = 0;
    util::OwnedStream stream(::open_memstream(&data, &size));
    ASSERT_TRUE(stream);
    ASSERT_EQ(util::open_channel_on_stream(channel, std::move(stream)), 0);
    EXPECT_EQ(util::write_record(channel, "(A)", {std::string_view("first")}), 0);
    EXPECT_EQ(util::write_record(channel, "(A)", {std::string_view("second")}), 0);
    util::close_channel(channel);
    EXPECT_FALSE(util::channel_is_open(channel));
    // Closed, the memory stream holds its final contents.
    EXPECT_EQ(std::string(data, size), "first\nsecond\n");
    std::free(data);
}

TEST_F(ChannelFile, ChannelsThatCannotTakeAStream) {
    // Each case lacks one thing open_channel_on_stream needs: a stream, a channel that may be
    // reopened, or a valid channel number; in every case the fixture's channel must stay closed.
    const struct {
        const char* name;
        int channel;
        bool stream;
    } cases[] = {
        {"no stream", channel, false},
        {"a console channel", util::console_output, true},
        {"no channel", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        util::OwnedStream stream(c.stream ? std::fopen("/dev/null", "w") : nullptr);
        EXPECT_NE(util::open_channel_on_stream(c.channel, std::move(stream)), 0);
        EXPECT_FALSE(util::channel_is_open(channel));
    }
}

// Only trailing blanks count as padding: a leading blank and a trailing TAB belong to the name,
// and a name of blanks alone, or an empty one, becomes empty.
TEST(FileName, OnlyBlanksArePadding) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view padded;
        std::string name;
    } cases[] = {
        {"data.dat    ", "data.dat"}, {" my data.dat ", " my data.dat"}, {"data.dat\t  "sv, "data.dat\t"},
        {"data.dat", "data.dat"},     {"    ", ""},                       {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(util::file_name(c.padded), c.name) << '"' << c.padded << '"';
}

// A channel opened for reading refuses writes, and write_record reports the refusal as a positive
// status; reopened for writing, the same channel gives no line to read.
TEST_F(ChannelFile, DirectionIsChecked) {
    create("x\n");
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::read), 0);
    EXPECT_NE(util::write_text(channel, "y"), 0);
    EXPECT_NE(util::end_record(channel), 0);
    EXPECT_GT(util::write_record(channel, "(A)", {std::string_view("y")}), 0);
    ASSERT_EQ(util::open_channel(channel, path(), util::OpenMode::write), 0);
    EXPECT_EQ(util::read_line(channel), std::nullopt);
}

TEST_F(ChannelFile, FailedOpens) {
    // Each open must fail: a missing file for reading, a directory that does not exist, a name
    // made only of blanks, a name with an embedded NUL byte, and a negative channel number.
    EXPECT_NE(util::open_channel(channel, path("missing"), util::OpenMode::read), 0);
    EXPECT_FALSE(util::channel_is_open(channel));
    EXPECT_NE(util::open_channel(channel, path("no/such/dir"), util::OpenMode::write), 0);
    EXPECT_NE(util::open_channel(channel, "   ", util::OpenMode::write), 0);
    EXPECT_NE(util::open_channel(channel, std::string("a\0b", 3), util::OpenMode::write), 0);
    EXPECT_NE(util::open_channel(-1, path(), util::OpenMode::write), 0);
}

TEST(Channels, ConsoleChannelsAreAlwaysOpen) {
    // The three console channels cannot be reopened, closed or rewound; console input takes no
    // writes, and console output gives no lines.
    for (const int console : {util::standard_error, util::console_input, util::console_output}) {
        SCOPED_TRACE(console);
        EXPECT_TRUE(util::channel_is_open(console));
        EXPECT_NE(util::open_channel(console, "/tmp/x", util::OpenMode::write), 0);
        util::close_channel(console);
        EXPECT_TRUE(util::channel_is_open(console));
        EXPECT_NE(util::rewind_channel(console), 0);
    }
    EXPECT_NE(util::write_text(util::console_input, "x"), 0);
    EXPECT_EQ(util::read_line(util::console_output), std::nullopt);
}

TEST(Channels, UnopenedChannel) {
    // Channel 80 is never opened, so closing it does nothing and every other operation on it
    // fails.
    util::close_channel(80);
    EXPECT_FALSE(util::channel_is_open(80));
    EXPECT_EQ(util::read_line(80), std::nullopt);
    EXPECT_NE(util::write_text(80, "x"), 0);
    EXPECT_NE(util::end_record(80), 0);
    EXPECT_NE(util::rewind_channel(80), 0);
    EXPECT_NE(util::flush_channel(80), 0);
}

// A write that the buffer took but the file did not is only seen when the buffer is pushed out.
TEST(Channels, FlushReportsAFailedWrite) {
    // Writes to /dev/full fail, but the buffered write_text still succeeds, so only the flush can
    // report the error.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    ASSERT_EQ(util::open_channel(81, "/dev/full", util::OpenMode::write), 0);
    EXPECT_EQ(util::write_text(81, "x"), 0);
    EXPECT_NE(util::flush_channel(81), 0);
    util::close_channel(81);
}

TEST(Channels, ConsoleOutput) {
    // The trailing $ keeps the record open, so the list output that follows continues on the same
    // line and ends it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(util::write_record(util::console_output, "(1X,A,': ',$)", {std::string_view("Q")}),
              0);
    EXPECT_EQ(util::write_list(util::console_output, {5}), 0);
    util::flush_channel(util::console_output);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Q:            5\n");
}

TEST(RequireRecord, SuccessDoesNothing) {
    // A zero status passes through with no output and no exit.
    util::require_record(0);
    SUCCEED();
}

TEST(RequireRecordDeathTest, UnhandledFailureEndsWithStatusTwo) {
    // read_list parses text held in memory; each failure here (a non-number for a real, a fraction
    // for an integer, empty text) makes require_record print the message and exit with status 2.
    EXPECT_EXIT(
        {
            double value = 0;
            util::require_record(util::read_list("abc", {&value}));
        },
        testing::ExitedWithCode(2), "^Bad real number in item 1 of list input\n$");
    EXPECT_EXIT(
        {
            std::int32_t value = 0;
            util::require_record(util::read_list("1.5", {&value}));
        },
        testing::ExitedWithCode(2), "Bad integer for item 1 in list input");
    EXPECT_EXIT(
        {
            double value = 0;
            util::require_record(util::read_list("", {&value}));
        },
        testing::ExitedWithCode(2), "End of the text in memory");
}

}  // namespace
