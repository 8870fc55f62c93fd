/*
 * Tests vard_file from reading its inputs to writing its output file, using temporary data files
 * of sphere curves. set_up gives each problem one input, point collimation and a system on [0,
 * rmax]. count_real_space_points reads the inputs to count data and real-space points, and the
 * tests store the real-space count in nr before run. run reads again, solves, and writes the file
 * named by output_file_name. The tests check range clamping, the reading limit, the statuses of
 * failed reads and writes, the output layout, replacement of an existing file and the quality
 * word.
 */
#include "vard5/vard_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "output_file.hpp"
#include "sphere_problem.hpp"
#include "test_support/program_run.hpp"
#include "test_support/text_shape.hpp"
#include "vard5/run_status.hpp"

namespace vard5 {
namespace {

using test_support::TempFolder;

// A data file of the curve: a title line, then "s I error" per point.
void write_data_file(const std::string& path, const testing_support::curve& c) {
    std::ostringstream text;
    text << "sphere of radius 40\n";
    // Ten significant digits keep the written points near the curve's doubles; the stream's
    // default six would round them.
    text.precision(10);
    for (std::size_t i = 0; i < c.s.size(); ++i) text << c.s[i] << ' ' << c.intensity[i] << ' ' << c.errors[i] << '\n';
    test_support::write_file(path, text.str());
}

// A file problem of one input, point collimation, job 0 on [0, rmax], both ends forced, alpha
// searched: what a trial of the automatic Dmax search sets up.
void set_up(vard_file& problem, const std::string& input, int first, int last, double rmax) {
    // One input whose 1-based, inclusive point range first..last is clamped to the points actually
    // in the file.
    problem.inputs = {{input, first, last}};
    problem.datasets.resize(1);
    ASSERT_TRUE(allocate_setup(problem.datasets[0].setup, point));
    ASSERT_TRUE(allocate_system(problem.system, 0));
    problem.system->rmax = rmax;
    problem.force_zero_rmin = true;
    problem.force_zero_rmax = true;
    problem.criteria.init();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline keeps a last line that lacks "\n" and adds no empty line after a final "\n".
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST(VardFile, CountsRealSpacePointsFromTheRangesOfTheInputs) {
    TempFolder folder("vard5_file");
    const std::string data = folder.file("sphere.dat");
    write_data_file(data, testing_support::noisy_sphere_curve(0.001, 0.001, 300, 40.0, 1000.0, 0.01, 3));
    struct range_case {
        int first, last, n, nr;
    };
    // The file holds 300 points. So 0..40 gives points 1 to 40, 261..1000 gives 261 to 300, 5..5
    // gives one point and a start past 300 gives none.
    for (const range_case c : {range_case{1, INT_MAX, 300, 138}, range_case{0, 40, 40, 40},
                               range_case{261, 1000, 40, 40}, range_case{5, 5, 1, 1},
                               range_case{301, INT_MAX, 0, 0}}) {
        vard_file problem;
        set_up(problem, data, c.first, c.last, 80.0);
        // Starting both counts at -1 shows that the call wrote each of them.
        int n = -1;
        int nr = -1;
        ASSERT_EQ(problem.count_real_space_points(n, nr), 0);
        EXPECT_EQ(n, c.n) << c.first << ".." << c.last;
        EXPECT_EQ(nr, c.nr) << c.first << ".." << c.last;
        // The datasets are emptied again for the read of the run itself.
        EXPECT_TRUE(problem.datasets[0].s.empty());
        problem.release();
    }
}

TEST(VardFile, AnInputWithoutANameSuppliesNoPointsAndTheRunRefusesIt) {
    // Its range is not clamped by a read: first 0 to the largest int must not overflow.
    for (const int first : {0, 1}) {
        vard_file problem;
        set_up(problem, "", first, INT_MAX, 80.0);
        int n = -1;
        int nr = -1;
        // An input with an empty name has no file to read, so it adds no points and both counts
        // stay 0.
        ASSERT_EQ(problem.count_real_space_points(n, nr), 0);
        EXPECT_EQ(n, 0) << first;
        EXPECT_EQ(nr, 0) << first;
        // run takes its real-space count from the problem's nr, so the test copies it in and run
        // then refuses the empty problem.
        problem.nr = nr;
        EXPECT_EQ(problem.run(), too_few_real_space_points) << first;
        problem.release();
    }
}

TEST(VardFile, ReadFailuresComeBackAsTheReadersStatus) {
    TempFolder folder("vard5_file");
    vard_file problem;
    set_up(problem, folder.file("missing.dat"), 1, INT_MAX, 80.0);
    // Counts preset to 7 show that a failed read leaves them as they were.
    int n = 7;
    int nr = 7;
    EXPECT_NE(problem.count_real_space_points(n, nr), 0);
    EXPECT_EQ(n, 7);
    EXPECT_NE(problem.run(), 0);
    problem.release();
    // A second release after a failed read must not fail.
    problem.release();
}

TEST(VardFile, ALongerCurveIsCutAtTheReadingLimitAndSaysHowManyPointsWereLeftOut) {
    TempFolder folder("vard5_file");
    const std::string data = folder.file("long.dat");
    // Five points more than reading_limit. The read keeps reading_limit of them, lowers the
    // input's last to that limit and records the other five in points_left_out.
    write_data_file(data, testing_support::noisy_sphere_curve(1e-5, 1e-5, vard_file::reading_limit + 5, 40.0,
                                                              1000.0, 0.01, 4));
    vard_file problem;
    set_up(problem, data, 1, INT_MAX, 80.0);
    ASSERT_EQ(problem.read_inputs(), 0);
    EXPECT_EQ(problem.datasets[0].s.size(), static_cast<std::size_t>(vard_file::reading_limit));
    EXPECT_EQ(problem.inputs[0].last, vard_file::reading_limit);
    EXPECT_EQ(problem.points_left_out, 5);
    problem.release();
}

// One run of the sphere written as the output file, checked block by block.
TEST(VardFile, TheOutputFileHasTheLayoutOfItsBlocks) {
    TempFolder folder("vard5_file");
    const std::string data = folder.file("sphere.dat");
    write_data_file(data, testing_support::task_sphere_curve());
    vard_file problem;
    set_up(problem, data, 3, INT_MAX, 80.0);
    problem.output_file_name = folder.file("sphere.out");
    // Error estimation makes the run fill the error column of P(R), which is checked on the middle
    // row below.
    problem.estimate_error_flag = true;
    int n = 0;
    ASSERT_EQ(problem.count_real_space_points(n, problem.nr), 0);
    ASSERT_EQ(n, 98);
    // These counts fix what the Configuration block prints: 79 real-space points, and a last point
    // of 3 + 98 − 1 = 100.
    ASSERT_EQ(problem.nr, 79);
    ASSERT_EQ(problem.run(), 0);

    const std::vector<std::string> lines = lines_of(test_support::read_file(problem.output_file_name));
    std::size_t at = 0;
    // lines.at throws on a file shorter than expected, which fails the test instead of reading
    // past the end.
    auto next = [&]() -> const std::string& { return lines.at(at++); };

    // Head.
    EXPECT_EQ(next(), "");
    EXPECT_EQ(next(), "           ####      V A R D              Version 5.0 (r4547)      ####");
    // The time stamp changes from run to run, so only its shape is compared, in two forms that
    // differ in the width of the day.
    EXPECT_TRUE(test_support::has_shape(next(), std::string(47, ' ') + "Aaa Aaa 99 99:99:99 9999") ||
                test_support::has_shape(lines[at - 1], std::string(47, ' ') + "Aaa Aaa  9 99:99:99 9999"))
        << lines[at - 1];
    // Configuration.
    const std::vector<std::string> configuration = {
        "",
        "           ####      Configuration                                 ####",
        "",
        "    System Type:                   arbitrary monodisperse (job = 0)",
        "    Minimum characteristic size:         0.0000",
        "    Maximum characteristic size:        80.0000",
        "    rad56:                               0.0000",
        "    Force 0.0 at r = rmin:                  yes",
        "    Force 0.0 at r = rmax:                  yes",
        "    Initial alpha:                       0.0000",
        "    Initial random seed:                      0",
        "    Points in real space:                    79",
        "",
        "    Input  1:                      " + data,
        "    First data point used:                    3",
        "    Last data point used:                   100",
        "    Scaling coefficient:             0.1000E+01",
        "    Experimental setup:            point collimation",
        "",
        "",
        "           ####      Results                                       ####",
        "",
        "    Parameter    DISCRP  OSCILL  STABIL  SYSDEV  POSITV  VALCEN  SMOOTH",
        "    Weight        1.000   3.000   3.000   3.000   1.000   1.000   3.000",
        "    Sigma         0.300   0.600   0.120   0.120   0.120   0.120   0.120",
        "    Ideal         0.700   1.100   0.000   1.000   1.000   0.950   0.000",
    };
    // The Configuration and Results header lines must match to the character, including the full
    // path of the input.
    for (const std::string& expected : configuration) EXPECT_EQ(next(), expected);
    EXPECT_TRUE(next().starts_with("    Current   "));
    EXPECT_EQ(next(), "               " + std::string(56, '-'));
    EXPECT_TRUE(next().starts_with("    Estimate  "));
    EXPECT_EQ(next(), "");
    char expected[160];
    // The expected line is built with the same format from problem.s, so it checks the layout and
    // not the values of s.
    std::snprintf(expected, sizeof expected, "    Angular range:                 %12.4f to %12.4f", problem.s.front(),
                  problem.s.back());
    EXPECT_EQ(next(), expected);
    for (const char* label : {"    Reciprocal space Rg:", "    Reciprocal space I(0):"}) {
        EXPECT_TRUE(next().starts_with(label)) << lines[at - 1];
    }
    EXPECT_EQ(next(), "");
    EXPECT_EQ(next(), "    Real space range:                    0.0000 to      80.0000");
    for (const char* label : {"    Real space Rg:", "    Real space I(0):"}) {
        const std::string& line = next();
        // The " +- " must start at column 47, which fixes the width of the value printed before
        // it.
        EXPECT_TRUE(line.starts_with(label) && line.find(" +- ") == 47) << line;
    }
    EXPECT_EQ(next(), "");
    EXPECT_TRUE(next().starts_with("    Highest ALPHA (theor):         "));
    EXPECT_TRUE(next().starts_with("    Current ALPHA:                 "));
    EXPECT_EQ(next(), "");
    const std::string total_line = next();
    EXPECT_TRUE(total_line.starts_with("    Total Estimate:                ")) << total_line;
    // The word comes from quality_word on the same total estimate, so this checks the sentence
    // around it, not the judgement.
    EXPECT_TRUE(total_line.ends_with(std::string(" (a ") + quality_word(problem.criteria.total_estimate()) +
                                     " solution)"))
        << total_line;
    EXPECT_EQ(next(), "");
    // Curves: the data start three steps above 0, so there are low rows before the merged ones.
    EXPECT_EQ(next(), "");
    EXPECT_EQ(next(), "           ####      Experimental Data and Fit                     ####");
    EXPECT_EQ(next(), "");
    EXPECT_EQ(next(), "      S          J EXP       ERROR       J REG       I REG");
    EXPECT_EQ(next(), "");
    // Low rows cover the s steps below the first data point: characters 15 to 59, where the data
    // columns stand, are blank.
    ASSERT_FALSE(problem.s_low.empty());
    for (std::size_t i = 0; i < problem.s_low.size(); ++i) {
        const std::string& row = next();
        EXPECT_EQ(row.size(), 75u) << row;
        EXPECT_EQ(row.substr(15, 45), std::string(45, ' ')) << row;
    }
    for (std::size_t i = 0; i < problem.s.size(); ++i) {
        const std::string& row = next();
        // Every merged row holds all five columns.
        ASSERT_EQ(test_support::words_of(row).size(), 5u) << row;
        EXPECT_EQ(row.size(), 75u);
    }
    // Distribution.
    for (const std::string& expected_line :
         {std::string(""), std::string("           ####      Real Space Data                               ####"),
          std::string(""), std::string("           Distance distribution  function of particle  "),
          std::string(""), std::string(""), std::string("      R          P(R)      ERROR"), std::string("")}) {
        EXPECT_EQ(next(), expected_line);
    }
    for (int i = 0; i < problem.nr; ++i) {
        const std::string& row = next();
        const std::vector<std::string> words = test_support::words_of(row);
        ASSERT_EQ(words.size(), 3u) << row;
        // Both ends are forced to 0 by set_up, so the first and last rows print 0 for P(R) and for
        // its error.
        if (i == 0 || i == problem.nr - 1) {
            EXPECT_EQ(words[1], "0.0000E+00") << row;
            EXPECT_EQ(words[2], "0.0000E+00") << row;
        } else if (i == problem.nr / 2) {
            EXPECT_GT(std::stod(words[2]), 0.0) << row;
        }
    }
    // No line may follow the distribution block.
    EXPECT_EQ(at, lines.size());
    problem.release();
}

TEST(VardFile, AFailedWriteIsAFailureAndAnEmptyNameWritesNothing) {
    TempFolder folder("vard5_file");
    const std::string data = folder.file("sphere.dat");
    write_data_file(data, testing_support::task_sphere_curve());
    // /dev/full opens but fails on writing, and a path in a missing folder cannot be created; an
    // empty name writes no file, so only that run succeeds.
    for (const std::string& output : {std::string("/dev/full"), folder.file("no/such/folder/x.out"), std::string()}) {
        vard_file problem;
        set_up(problem, data, 1, INT_MAX, 80.0);
        problem.output_file_name = output;
        int n = 0;
        ASSERT_EQ(problem.count_real_space_points(n, problem.nr), 0);
        EXPECT_EQ(problem.run() != 0, !output.empty()) << output;
        problem.release();
    }
}

TEST(VardFile, TheOutputFileReplacesTheOldOneInsteadOfWritingIntoIt) {
    TempFolder folder("vard5_file");
    const std::string data = folder.file("sphere.dat");
    write_data_file(data, testing_support::task_sphere_curve());
    const std::string output = folder.file("sphere.out");
    test_support::write_file(output, "old\n");
    // A second name of the old file keeps the old contents; a symbolic link at the output's
    // name is replaced, not written through.
    ASSERT_EQ(::link(output.c_str(), folder.file("kept.out").c_str()), 0);
    test_support::write_file(folder.file("target.out"), "target\n");
    // The link's target is relative, so it resolves to target.out inside the same folder.
    ASSERT_EQ(::symlink("target.out", folder.file("link.out").c_str()), 0);
    for (const std::string& name : {output, folder.file("link.out")}) {
        vard_file problem;
        set_up(problem, data, 1, INT_MAX, 80.0);
        problem.output_file_name = name;
        int n = 0;
        ASSERT_EQ(problem.count_real_space_points(n, problem.nr), 0);
        ASSERT_EQ(problem.run(), 0);
        problem.release();
        EXPECT_NE(test_support::read_file(name).find("Maximum characteristic size:"), std::string::npos) << name;
    }
    EXPECT_EQ(test_support::read_file(folder.file("kept.out")), "old\n");
    EXPECT_EQ(test_support::read_file(folder.file("target.out")), "target\n");
    struct stat link_status {};
    ASSERT_EQ(::lstat(folder.file("link.out").c_str(), &link_status), 0);
    // After the run, link.out is itself a regular file rather than a link, while target.out keeps
    // its text.
    EXPECT_TRUE(S_ISREG(link_status.st_mode));
}

TEST(VardFile, AProblemWithoutASolutionWritesNoFile) {
    TempFolder folder("vard5_file");
    const std::string output = folder.file("old.out");
    test_support::write_file(output, "old\n");
    // Never run, and run on a curve without points.
    test_support::write_file(folder.file("empty.sbx"), "# sorbex curve document\n# curve 3 \"empty\"\n");
    for (const std::string& data : {folder.file("missing.dat"), folder.file("empty.sbx")}) {
        vard_file problem;
        set_up(problem, data, 1, INT_MAX, 80.0);
        problem.output_file_name = output;
        // Only the empty curve is run; the missing file is never run, so neither problem has a
        // solution to write.
        if (data.ends_with(".sbx")) {
            EXPECT_NE(problem.run(), 0);
        }
        EXPECT_EQ(problem.write_output(), no_solution) << data;
        problem.release();
    }
    // A write refused with no_solution leaves the existing output untouched.
    EXPECT_EQ(test_support::read_file(output), "old\n");
}

TEST(VardFile, AWriteErrorAfterTheOpenGivesTheSystemsErrorNumber) {
    TempFolder folder("vard5_file");
    const std::string data = folder.file("sphere.dat");
    write_data_file(data, testing_support::task_sphere_curve());
    vard_file problem;
    set_up(problem, data, 1, INT_MAX, 80.0);
    problem.output_file_name = "/dev/full";
    int n = 0;
    ASSERT_EQ(problem.count_real_space_points(n, problem.nr), 0);
    // The failing write comes back as the system's error number, ENOSPC for /dev/full, not as a
    // status of its own.
    EXPECT_EQ(problem.run(), ENOSPC);
    problem.release();
}

TEST(VardFile, TheQualityWordFollowsTheSinglePrecisionThresholds) {
    struct word_case {
        double total;
        const char* word;
    };
    // 0.30000001192092896 is the value of 0.3f, and 0.3 as a double lies just below it, so 0.3 is
    // still BAD while 0.3f is SUSPICIOUS. Likewise 0.8999999761581421 is 0.9f and already
    // EXCELLENT, while 0.8999 is GOOD.
    for (const word_case c : {word_case{0.2999, "BAD"}, word_case{0.3, "BAD"}, word_case{0.30000001192092896, "SUSPICIOUS"},
                              word_case{0.5, "REASONABLE"}, word_case{0.8999, "GOOD"}, word_case{0.9, "EXCELLENT"},
                              word_case{0.8999999761581421, "EXCELLENT"}, word_case{1.0, "EXCELLENT"},
                              word_case{1.5, "EXCELLENT"}}) {
        EXPECT_STREQ(quality_word(c.total), c.word) << c.total;
    }
}

}  // namespace
}  // namespace vard5
