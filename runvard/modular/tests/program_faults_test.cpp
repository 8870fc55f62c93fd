// Whole-program tests of what the modular runvard does with awkward input and output: absolute
// paths, an output file that is rewritten, replaced, written by several runs at once, cannot be
// written or is the data file, result lines that cannot be written, a curve longer than the
// reading buffers, an outlying s, and ranges without points. Each failure ends with one line on
// standard error, no result line and a non-zero exit status.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_support.hpp"
#include "test_support/program_run.hpp"
#include "test_support/sphere_curve.hpp"

namespace runvard_modular_test {
namespace {

using test_support::file_exists;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;
using test_support::write_sphere_curve;

const std::string rg30 = std::to_string(std::sqrt(0.6) * 30.0);

TEST(AbsolutePaths, AreTheDataAndOutputFilesInEveryOptionForm) {
    TempFolder folder("runvard_modular");
    const std::string data = folder.file("sphere.dat");
    if (const std::string longest = "/output=" + folder.file("c.out"); longest.size() > 255) {
        GTEST_SKIP() << "the temporary folder's path is too long for runvard's command-line items of at most 255 "
                        "characters: "
                     << longest.size() << " in " << longest;
    }
    write_sphere_curve(data, 30.0);
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"-r", rg30, data, "-o", folder.file("a.out")},
          std::vector<std::string>{"/r", rg30, "/o", folder.file("b.out"), data},
          std::vector<std::string>{data, "/rg=" + rg30, "/output=" + folder.file("c.out")}}) {
        const test_support::ProgramRun run = run_runvard("/", words);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(parse_result_lines(run.out).found) << run.out;
    }
    for (const char* name : {"a.out", "b.out", "c.out"}) EXPECT_TRUE(file_exists(folder.file(name))) << name;
}

TEST(OutputFile, IsTruncatedWhenRewritten) {
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    write_file(folder.file("old.out"), std::string(2000000, 'X') + "\n");
    const test_support::ProgramRun run = run_runvard(folder.path(), {"-r", rg30, "sphere.dat", "-o", "old.out"});
    ASSERT_EQ(run.status, 0) << run.err;
    const test_support::ProgramRun fresh = run_runvard(folder.path(), {"-r", rg30, "sphere.dat", "-o", "new.out"});
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    // The same lines as a file written anew, apart from the date, and nothing after them.
    const std::vector<std::string> rewritten = lines_of(read_file(folder.file("old.out")));
    const std::vector<std::string> fresh_lines = lines_of(read_file(folder.file("new.out")));
    ASSERT_EQ(rewritten.size(), fresh_lines.size());
    for (std::size_t i = 0; i < rewritten.size(); ++i) {
        if (i == 2) continue;
        EXPECT_EQ(rewritten[i], fresh_lines[i]) << "line " << i + 1;
    }
}

TEST(OutputFile, AWriteErrorAfterTheOpenIsAFailure) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    const test_support::ProgramRun run = run_runvard(folder.path(), {"-r", rg30, "sphere.dat", "-o", "/dev/full"});
    EXPECT_EQ(run.status, ENOSPC);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, " error: cannot write the output file \"/dev/full\": " + std::string(std::strerror(ENOSPC)) + "\n");
}

TEST(OutputFile, IsANewFileMovedOverTheOldOne) {
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    write_file(folder.file("old.out"), "the old output\n");
    // A second name of the old file: it keeps the old contents when the new file takes the name,
    // and would show the new ones had the old file been written over.
    ASSERT_EQ(::link(folder.file("old.out").c_str(), folder.file("kept.out").c_str()), 0);
    const test_support::ProgramRun run = run_runvard(folder.path(), {"-r", rg30, "sphere.dat", "-o", "old.out"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(folder.file("kept.out")), "the old output\n");
    EXPECT_NE(read_file(folder.file("old.out")).find("Maximum characteristic size:"), std::string::npos);
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"kept.out", "old.out", "sphere.dat"}));
}

TEST(OutputFile, AFinalRunThatFailsHalfWayLeavesTheOldFileAsItWas) {
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    const std::string old_output = std::string(20000, 'X') + "\n";
    write_file(folder.file("old.out"), old_output);
    // The output file of this curve is about 16 kB: its write fails half-way.
    const test_support::ProgramRun run =
        run_runvard_with_file_size_limit(folder.path(), {"-r", rg30, "sphere.dat", "-o", "old.out"}, 8192);
    EXPECT_EQ(run.status, EFBIG);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, " error: cannot write the output file \"old.out\": " + std::string(std::strerror(EFBIG)) + "\n");
    EXPECT_EQ(read_file(folder.file("old.out")), old_output);
    // The new file is gone as well.
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"old.out", "sphere.dat"}));
}

TEST(OutputFile, RunsAtOnceUnderOneNameLeaveOneWholeFile) {
    TempFolder shared("runvard_modular");
    write_sphere_curve(shared.file("sphere.dat"), 30.0);
    write_file(shared.file("same.out"), std::string(40000, 'X') + "\n");
    const test_support::ProgramRun alone =
        run_runvard(shared.path(), {"-r", rg30, "sphere.dat", "-o", "alone.out"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    const std::vector<std::string> whole = lines_of(read_file(shared.file("alone.out")));

    // Runs at once, all with one output name.
    constexpr int runs = 4;
    std::vector<test_support::ProgramRun> results(runs);
    std::vector<std::thread> threads;
    for (int i = 0; i < runs; ++i) {
        threads.emplace_back([&, i] {
            results[static_cast<std::size_t>(i)] =
                run_runvard(shared.path(), {"-r", rg30, "sphere.dat", "-o", "same.out"});
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const test_support::ProgramRun& run : results) EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> written = lines_of(read_file(shared.file("same.out")));
    ASSERT_EQ(written.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i == 2) continue;  // the date
        EXPECT_EQ(written[i], whole[i]) << "line " << i + 1;
    }
    EXPECT_EQ(files_in(shared.path()), (std::vector<std::string>{"alone.out", "same.out", "sphere.dat"}));
}

TEST(OutputFile, ANameLongerThanTheParserKeepsNeverWritesTheFileOfItsFirstCharacters) {
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    const std::string kept_name(255, 'o');
    write_file(folder.file(kept_name), "precious\n");
    const test_support::ProgramRun run =
        run_runvard(folder.path(), {"-r", rg30, "sphere.dat", "-o", kept_name + "o"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(" error: command-line item of 256 characters is longer than the 255")) << run.err;
    EXPECT_EQ(read_file(folder.file(kept_name)), "precious\n");
}

TEST(ResultLines, WrittenToAFullDeviceAreAFailure) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    const test_support::ProgramRun run =
        test_support::run_program_with_output(RUNVARD_PROGRAM, folder.path(), {"runvard", "-r", rg30, "sphere.dat"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, " error: the result lines could not be written on standard output: " +
                           std::string(std::strerror(ENOSPC)) + "\n");
}

TEST(OutputFile, IsNeverTheDataFile) {
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    const std::string before = read_file(folder.file("sphere.dat"));
    ASSERT_EQ(::link(folder.file("sphere.dat").c_str(), folder.file("hard.out").c_str()), 0);
    ASSERT_EQ(::symlink("sphere.dat", folder.file("soft.out").c_str()), 0);
    for (const std::string& output : std::vector<std::string>{"sphere.dat", folder.file("sphere.dat"), "hard.out", "soft.out"}) {
        const test_support::ProgramRun run = run_runvard(folder.path(), {"-r", rg30, "sphere.dat", "-o", output});
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_EQ(run.out, "") << output;
        EXPECT_EQ(run.err, " error: output file would overwrite the input data file: " + output + "\n");
    }
    EXPECT_EQ(read_file(folder.file("sphere.dat")), before);
}

TEST(LongCurve, PointsBeyondTheReadingBuffersAreReportedOnce) {
    TempFolder folder("runvard_modular");
    // 10005 points of a sphere of radius 30 up to s R = 120; the Shannon limit keeps about the
    // first tenth of them in every trial.
    std::ostringstream text;
    text << "long sphere curve\n";
    text.precision(8);
    for (int i = 1; i <= 10005; ++i) {
        const double x = 120.0 * i / 10005;
        const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        const double intensity = 1000.0 * amplitude * amplitude;
        text << x / 30.0 << ' ' << intensity << ' ' << 0.01 * intensity << '\n';
    }
    write_file(folder.file("long.dat"), text.str());
    const test_support::ProgramRun run = run_runvard(folder.path(), {"-r", rg30, "long.dat"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(parse_result_lines(run.out).found) << run.out;
    EXPECT_EQ(run.err, " warning: 5 points of long.dat beyond the first 10000 were left out\n");
}

TEST(OutlyingS, AtTheEndOfTheShannonRangeGivesAResult) {
    // 40 points of the sphere, then s = 50000 followed by a small s: every trial's Shannon range
    // ends at the outlying point, and its kernel arguments reach 50000 Dmax.
    TempFolder folder("runvard_modular");
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    const std::vector<std::string> lines = lines_of(read_file(folder.file("sphere.dat")));
    std::string text;
    for (std::size_t i = 0; i <= 40; ++i) text += lines[i] + "\n";
    text += "5.0e4 1.0e-3 1.0e-4\n";
    text += lines[41] + "\n";
    write_file(folder.file("outlying.dat"), text);
    const test_support::ProgramRun run = run_runvard(folder.path(), {"-r", rg30, "outlying.dat", "-o", "o.out"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(parse_result_lines(run.out).found) << run.out;
    EXPECT_TRUE(file_exists(folder.file("o.out")));
}

// Runs that cannot be made: the search ends with the status of its final run.
struct FailureCase {
    const char* name;
    std::string file_text;  // empty: the sphere curve of 300 points
    std::vector<std::string> words;
    std::string err;
    int status;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailedSearch : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedSearch, SaysWhyAndEndsWithItsStatus) {
    const FailureCase& c = GetParam();
    TempFolder folder("runvard_modular");
    if (c.file_text.empty()) {
        write_sphere_curve(folder.file("d.dat"), 30.0);
    } else {
        write_file(folder.file("d.dat"), c.file_text);
    }
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {"d.dat", "-o", "o.out"});
    const test_support::ProgramRun run = run_runvard(folder.path(), words);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(file_exists(folder.file("o.out")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSearch,
    testing::Values(
        FailureCase{"first_beyond_the_last_point", "", {"-r", rg30, "--first=301"},
                    " error: the first point used (--first) lies beyond the last point of the curve\n", 155},
        FailureCase{"shannon_zero", "", {"-r", rg30, "--shannon", "0"},
                    " error: no point from the first one used lies below the Shannon limit s(first) + shannon pi / Dmax (--shannon 0, or an Rg far too large for the curve)\n", 154},
        // s falling: with Dmax of 1000 or more the limit lies less than 0.03 above s(5) = 0.2,
        // so only points 5 and 6 lie below it, and the range 5 .. 2 is empty.
        FailureCase{"range_without_points", "falling s\n0.6 1 0.1\n0.5 2 0.1\n0.4 3 0.1\n0.3 4 0.1\n0.2 5 0.1\n0.1 6 0.1\n",
                    {"-r", "1000", "--first=5"},
                    " error: no point from the first one used lies below the Shannon limit s(first) + shannon pi / Dmax (--shannon 0, or an Rg far too large for the curve)\n", 154},
        FailureCase{"dmax_rounds_to_zero", "", {"-r", "0.0005"},
                    " error: the Dmax found rounds to 0.00: the radius of gyration is too small\n", 153},
        // A curve document may hold an empty curve; the first point lies beyond it as it lies
        // beyond the end of a curve with points, hence the same status.
        FailureCase{"empty_first_curve",
                    "# sorbex curve document\n# curve 3 \"empty\"\n# curve 3 \"second\"\n0.01 100 1 0\n0.02 90 1 0\n",
                    {"-r", "2"},
                    " error: the first curve of the data file \"d.dat\" holds no points\n", 155},
        FailureCase{"no_curve", "only a title\nand words\n", {"-r", "2"},
                    " error: the data file \"d.dat\" holds no curve (no line of two numbers after its title)\n", 99},
        FailureCase{"one_point", "one point\n0.1 5 0.1\n", {"-r", "2"},
                    " error: the engine run at the chosen Dmax failed: too few real-space points for the solver and "
                    "the criteria\n",
                    253},
        FailureCase{"binary_file", std::string("title\n0.1 5 0.1\n\0\1\2", 20), {"-r", "2"},
                    " error: the data file \"d.dat\" is not a text file (it holds a NUL byte)\n", 2}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runvard_modular_test
