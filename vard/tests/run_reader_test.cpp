/*
 * Tests of read_run, which reads one run of an engine data file into a Curve: where the data
 * start, what ends them, the start skip, the title, a second run appended after the first, and the
 * curve's capacity. Most tests go through the local read helper. It writes the file text to a
 * scratch file, opens the shared data_channel and output_channel, captures the console around one
 * read_run call, and then closes both channels before it reads the output file back. Table-driven
 * tests mark each case with SCOPED_TRACE, so a failure names its case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data_input.hpp"
#include "job_failure.hpp"
#include "output_file.hpp"
#include "support/console.hpp"
#include "support/engine_run.hpp"
#include "support/output_blocks.hpp"
#include "util/channels.hpp"

// Reading one run of an engine data file: where the data start, what ends them, the start
// skip, the second run and the capacity of the curve.

namespace vard {
namespace {

using testing_support::omitted_block;
using testing_support::read_file;
using testing_support::run_header_block;
using testing_support::scratch_path;
using testing_support::write_file;

// One expected curve point; err is 0.0 where the source row held only two numbers.
struct Point {
    double s;
    double intensity;
    double err;
};

// One table row: the file text and the points expected from index 0 of the curve. Output defaults
// to empty, so cases without a skip message add nothing after the run header.
struct RunCase {
    std::string name;
    std::string file;  // the data file, title line first
    std::vector<Point> points;
    int start_skip = 0;
    std::string output = "";  // what the output file receives after the run header
};

// Everything one read_run call leaves behind; reading starts as RunReading::read, the value most
// cases expect.
struct RunResult {
    RunReading reading = RunReading::read;
    Curve curve;
    std::string title;
    std::string output;
    std::string console;
};

// Reads run `run` of the file into a curve that already holds `before`, the output file and
// the console captured.
RunResult read(const std::string& file, int run, int start_skip, const Curve& before = {}) {
    // Both files get fresh scratch paths and are removed at the end, so no case sees another
    // case's files.
    const std::string data_path = scratch_path("data");
    const std::string output_path = scratch_path("out");
    write_file(data_path, file);
    RunResult result;
    // The curve starts as `before`, so second-run tests can check that read_run appends after the
    // points already held.
    result.curve = before;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void, and this one returns a RunResult.
    EXPECT_EQ(util::open_channel(data_channel, data_path, util::OpenMode::read), 0);
    // The output channel must be open as well, because the tests expect read_run to write the run
    // header (and any skip message) to it.
    EXPECT_EQ(util::open_channel(output_channel, output_path, util::OpenMode::write), 0);
    // Capture starts just before the call and ends just after it, so the console text holds only
    // what read_run printed.
    testing::internal::CaptureStdout();
    result.reading = read_run(data_channel, run, start_skip, result.curve, result.title);
    result.console = testing::internal::GetCapturedStdout();
    util::close_channel(data_channel);
    // The output file is read only after its channel is closed.
    util::close_channel(output_channel);
    result.output = read_file(output_path);
    std::remove(data_path.c_str());
    std::remove(output_path.c_str());
    return result;
}

// Checks that the curve holds exactly `first` earlier points plus the given ones, with s,
// intensity and err of equal length; for example first = 2 and five points need size 7. The
// ASSERTs stop the test before the loop could index past the end.
void expect_points(const Curve& curve, std::size_t first, const std::vector<Point>& points) {
    ASSERT_EQ(curve.size(), first + points.size());
    ASSERT_EQ(curve.intensity.size(), curve.size());
    ASSERT_EQ(curve.err.size(), curve.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(curve.s[first + i], points[i].s);
        EXPECT_DOUBLE_EQ(curve.intensity[first + i], points[i].intensity);
        EXPECT_DOUBLE_EQ(curve.err[first + i], points[i].err);
    }
}

// The expected points of three_lines, shared by most cases.
const std::vector<Point> three = {{0.01, 5.0, 0.5}, {0.02, 4.0, 0.4}, {0.03, 3.0, 0.3}};
const std::string three_lines = "0.01 5.0 0.5\n0.02 4.0 0.4\n0.03 3.0 0.3\n";

TEST(RunReaderTest, FindsTheDataAndTheirEnd) {
    // Read together, these cases say that the data start at three rows in a row with positive
    // intensity and increasing s, blank lines aside. Once started, the data end at a row that is
    // not two or three numbers or has a zero intensity. A negative intensity after the start is
    // kept. Only the first 80 columns of a line count: the error at column 83 in that case is
    // dropped.
    const RunCase cases[] = {
        {"title line only", "title\n", {}},
        {"three lines after the title", "title\n" + three_lines, three},
        {"fewer than three good lines are no data", "title\n0.01 5.0\n0.02 4.0\n", {}},
        {"header lines of words and comments before the data",
         "title\nsample: lysozyme\n# s  I  err\n\n" + three_lines, three},
        {"a header of two numbers that the next lines do not continue",
         "title\n200 1.5\n" + three_lines, three},
        {"a zero intensity restarts the search",
         "title\n0.00 0.0\n0.01 5.0 0.5\n0.02 4.0 0.4\n0.03 3.0 0.3\n", three},
        {"a negative intensity restarts the search",
         "title\n0.005 -1.0\n" + three_lines, three},
        {"an s that does not increase starts the search at its line",
         "title\n0.05 9.0\n0.06 8.0\n0.01 5.0 0.5\n0.02 4.0 0.4\n0.03 3.0 0.3\n", three},
        {"blank lines between the first three lines are skipped",
         "title\n0.01 5.0 0.5\n\n   \n0.02 4.0 0.4\n\t\n0.03 3.0 0.3\n", three},
        {"a footer of words ends the data", "title\n" + three_lines + "end of data\n0.04 2.0 0.2\n", three},
        {"a row with a single number ends the data", "title\n" + three_lines + "0.04\n0.05 2.0 0.2\n", three},
        {"a row whose word is not a number ends the data",
         "title\n" + three_lines + "0.04 2.0x 0.2\n0.05 2.0 0.2\n", three},
        {"a zero intensity ends the data and is not taken",
         "title\n" + three_lines + "0.04 0.0 0.2\n0.05 2.0 0.2\n", three},
        {"a negative intensity after the start is taken",
         "title\n" + three_lines + "0.04 -2.0 0.2\n",
         {{0.01, 5.0, 0.5}, {0.02, 4.0, 0.4}, {0.03, 3.0, 0.3}, {0.04, -2.0, 0.2}}},
        {"rows of two numbers have no error",
         "title\n0.01 5.0\n0.02 4.0\n0.03 3.0 0.3\n",
         {{0.01, 5.0, 0.0}, {0.02, 4.0, 0.0}, {0.03, 3.0, 0.3}}},
        {"commas, semicolons and tabs separate the numbers",
         "title\n0.01,5.0,0.5\n0.02;4.0;0.4\n0.03\t3.0\t0.3\n", three},
        {"words after the third number are ignored", "title\n0.01 5.0 0.5 x\n0.02 4.0 0.4 7\n0.03 3.0 0.3\n",
         three},
        {"characters beyond column 80 are ignored",
         "title\n0.01 5.0" + std::string(75, ' ') + "0.5\n0.02 4.0\n0.03 3.0\n",
         {{0.01, 5.0, 0.0}, {0.02, 4.0, 0.0}, {0.03, 3.0, 0.0}}},
        {"CR LF line ends", "title\r\n0.01 5.0 0.5\r\n0.02 4.0 0.4\r\n0.03 3.0 0.3\r\n", three},
    };
    // Every case reads run 1 with no skip, so the output holds only the run header and the console
    // only the title line.
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = read(c.file, 1, 0);
        EXPECT_EQ(result.reading, RunReading::read);
        expect_points(result.curve, 0, c.points);
        EXPECT_EQ(result.output, run_header_block(1, "title"));
        EXPECT_EQ(result.console, " Run title:  title\n");
    }
}

TEST(RunReaderTest, SkipsLinesAfterTheDataStart) {
    // The skip counts lines, blank ones included, and a blank line right after the title uses up a
    // skip of 1 while all three points stay. A skip running past the end of the file leaves no
    // points and prints no message, whereas a skip of exactly 3 on three lines still writes the
    // omitted block.
    const RunCase cases[] = {
        {"one point skipped", "title\n" + three_lines, {three[1], three[2]}, 1, omitted_block("beginning", 1)},
        {"blank lines count as skipped lines",
         "title\n0.01 5.0 0.5\n\n0.02 4.0 0.4\n0.03 3.0 0.3\n0.04 2.0 0.2\n", {three[2], {0.04, 2.0, 0.2}}, 3,
         omitted_block("beginning", 3)},
        {"a blank line before the data is skipped first",
         "title\n\n" + three_lines, three, 1, omitted_block("beginning", 1)},
        {"a skip of 0 or less skips nothing", "title\n" + three_lines, three, -2, ""},
        {"the end of the file during the skip leaves no point and no message", "title\n" + three_lines, {}, 4, ""},
        {"skipping every line leaves no point", "title\n" + three_lines, {}, 3, omitted_block("beginning", 3)},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = read(c.file, 1, c.start_skip);
        EXPECT_EQ(result.reading, RunReading::read);
        expect_points(result.curve, 0, c.points);
        EXPECT_EQ(result.output, run_header_block(1, "title") + c.output);
    }
}

// The title keeps 80 characters, but the shown line is cut to 78: 13 for " Run title:  " and 65
// for the title. The output adds two empty lines after it.
TEST(RunReaderTest, TitleIsCutAndShown) {
    const std::string long_title(100, 't');
    const RunResult result = read(long_title + "\n" + three_lines, 1, 0);
    // The title keeps 80 characters; the title line " Run title:  " and the title, 78.
    EXPECT_EQ(result.title, std::string(80, 't'));
    const std::string shown = " Run title:  " + std::string(65, 't');
    EXPECT_EQ(result.console, shown + "\n");
    EXPECT_EQ(result.output, "           ===    Run No   1   ===\n" + shown + "\n\n\n");

    // A blank title line is kept as 80 spaces, but the console shows " Run title:" with no
    // trailing spaces.
    const RunResult blank = read("   \n" + three_lines, 1, 0);
    EXPECT_EQ(blank.title, std::string(80, ' '));
    EXPECT_EQ(blank.console, " Run title:\n");
}

// The curve already holds a first run of two points with n1 = 2. Run 2 must append all five of its
// rows after them unsorted, including 0.012, which is below the 0.017 before it. n1 must stay 2.
TEST(RunReaderTest, SecondRunFollowsTheFirstUnsorted) {
    Curve first;
    first.s = {0.01, 0.02};
    first.intensity = {5.0, 4.0};
    first.err = {0.5, 0.4};
    first.n1 = 2;
    const RunResult result =
        read("second\n0.015 6.0\n0.016 5.5\n0.017 5.0\n0.012 7.0\n0.030 2.0\n", 2, 0, first);
    EXPECT_EQ(result.reading, RunReading::read);
    EXPECT_EQ(result.curve.s[0], 0.01);
    EXPECT_EQ(result.curve.s[1], 0.02);
    expect_points(result.curve, 2,
                  {{0.015, 6.0, 0.0}, {0.016, 5.5, 0.0}, {0.017, 5.0, 0.0}, {0.012, 7.0, 0.0}, {0.030, 2.0, 0.0}});
    EXPECT_EQ(result.curve.n1, 2u);
    EXPECT_EQ(result.output, run_header_block(2, "second"));
}

// Rows "k+1 100000-k": s rises 1, 2, 3, … and the intensity stays positive, so the last s equals
// the row count; count 3 gives "1 100000\n2 99999\n3 99998\n".
std::string many_lines(std::size_t count) {
    std::string text;
    char line[64];
    for (std::size_t k = 0; k < count; ++k) {
        std::snprintf(line, sizeof line, "%zu %zu\n", k + 1, 100000 - k);
        text += line;
    }
    return text;
}

// Console line expected only when points were dropped at the capacity.
const std::string cut_message =
    "  Only the first 5000 data points of both runs are read; the rest is ignored.\n";

// The curve always stops at curve_capacity points, the last with s = 5000. A footer or nothing
// after the last kept row prints no message. One more data row, or a numeric row after blank
// lines, counts as lost data and prints cut_message.
TEST(RunReaderTest, StopsAtTheCapacityAndSaysSoWhenDataAreLost) {
    const struct {
        std::string name;
        std::size_t lines;
        std::string footer;
        bool lost;
    } cases[] = {
        {"exactly the capacity", curve_capacity, "", false},
        {"the capacity and a footer", curve_capacity, "end\n", false},
        {"one point more", curve_capacity + 1, "", true},
        {"many points more, after blank lines", curve_capacity, "\n\n7000 1\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = read("big\n" + many_lines(c.lines) + c.footer, 1, 0);
        ASSERT_EQ(result.curve.size(), curve_capacity);
        EXPECT_DOUBLE_EQ(result.curve.s.back(), 5000.0);
        EXPECT_EQ(result.console, " Run title:  big\n" + (c.lost ? cut_message : ""));
    }
}

// With the first run filling the curve, run 2 still returns read but adds nothing and prints
// cut_message.
TEST(RunReaderTest, SecondRunFindsNoRoomWhenTheFirstFilledTheCurve) {
    Curve full;
    full.s.assign(curve_capacity, 1.0);
    full.intensity.assign(curve_capacity, 1.0);
    full.err.assign(curve_capacity, 1.0);
    full.n1 = curve_capacity;
    const RunResult result = read("second\n" + three_lines, 2, 0, full);
    EXPECT_EQ(result.reading, RunReading::read);
    EXPECT_EQ(result.curve.size(), curve_capacity);
    EXPECT_EQ(result.curve.err.size(), curve_capacity);
    EXPECT_EQ(result.console, " Run title:  second\n" + cut_message);

    // Room for two of the three points.
    Curve almost = full;
    // Leaves room for exactly two more points, so the first two of three_lines are taken and the
    // third is reported as lost.
    almost.truncate(curve_capacity - 2);
    const RunResult some = read("second\n" + three_lines, 2, 0, almost);
    expect_points(some.curve, curve_capacity - 2, {three[0], three[1]});
    EXPECT_EQ(some.console, " Run title:  second\n" + cut_message);
}

// A directory opens as a channel but cannot be read: read_run must return read_error, print
// nothing and leave the curve empty.
TEST(RunReaderTest, UnreadableFileTakesTheReadErrorPath) {
    const std::string folder = testing_support::make_directory("folder");
    ASSERT_EQ(util::open_channel(data_channel, folder, util::OpenMode::read), 0);
    Curve curve;
    std::string title;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_run(data_channel, 1, 0, curve, title), RunReading::read_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(curve.size(), 0u);
    util::close_channel(data_channel);
}

// An empty file has no title line. read_run must throw JobFailure, and end_program must then end
// the child process with code 2. Exit code 9 (open failed) and 0 (no throw) both fail the
// expectation.
TEST(RunReaderDeathTest, FileWithoutATitleLineEndsTheProgram) {
    const std::string empty = scratch_path("empty");
    write_file(empty, "");
    EXPECT_EXIT(
        {
            if (util::open_channel(data_channel, empty, util::OpenMode::read) != 0) std::exit(9);
            Curve curve;
            std::string title;
            // The job loop ends the program on the failure that the reader throws.
            try {
                read_run(data_channel, 1, 0, curve, title);
            } catch (const detail::JobFailure& failure) {
                detail::end_program(failure);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(2), "");
}

}  // namespace
}  // namespace vard
