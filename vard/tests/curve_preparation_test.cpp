/*
 * Checks prepare_curve, which runs on a JobState whose curve already holds one or two runs back to
 * back. n1 marks where the first run ends. The fixture answers NSKIP2, ISCALE and DEVIAT in the
 * keyword table, and each test changes the one it needs. After each call the tests inspect the
 * curve's s, intensity and err vectors, n1, the text added to the output file and the console text
 * captured in console_. A death-test child at the end answers prompts from standard input to check
 * how unusable answers are asked again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data_input.hpp"
#include "output_file.hpp"
#include "support/console.hpp"
#include "support/loaded_table.hpp"
#include "support/output_blocks.hpp"
#include "util/channels.hpp"

// The preparation of a curve once its runs are read: the end skip, missing standard
// deviations, joining and the angular scale, with the answers of the keyword table.

namespace vard {
namespace {

using testing_support::omitted_block;

// Three parallel vectors, one element per point. job_of copies them into the curve in the same
// order.
struct RunPoints {
    std::vector<double> s;
    std::vector<double> intensity;
    std::vector<double> err;
};

// A run of `count` points from s0 in steps of ds, intensity falling from 100, with an error.
RunPoints even_run(int count, double s0, double ds, double err) {
    RunPoints run;
    for (int k = 0; k < count; ++k) {
        run.s.push_back(s0 + k * ds);
        run.intensity.push_back(100.0 - 0.01 * k);
        run.err.push_back(err);
    }
    return run;
}

// The second run is appended after the first, and an empty default adds nothing. n1 is set to the
// first run's size. runs is not derived from the data, so a caller with two runs must pass 2.
JobState job_of(const RunPoints& first, const RunPoints& second = {}, int runs = 1) {
    JobState job;
    job.runs = runs;
    Curve& curve = job.curve;
    for (const RunPoints* run : {&first, &second}) {
        curve.s.insert(curve.s.end(), run->s.begin(), run->s.end());
        curve.intensity.insert(curve.intensity.end(), run->intensity.begin(), run->intensity.end());
        curve.err.insert(curve.err.end(), run->err.begin(), run->err.end());
    }
    curve.n1 = first.s.size();
    return job;
}

class CurvePreparationTest : public testing_support::LoadedTableTest {
protected:
    // The baseline is a zero end skip, scale 1 (no change of s) and DEVIAT 0.
    void SetUp() override {
        LoadedTableTest::SetUp();
        answer("NSKIP2", "0");
        answer("ISCALE", "1");
        answer("DEVIAT", "0");
    }

    // Prepares the job with its nskip2; the console is captured into console_.
    void prepare(JobState& job, int nskip2 = 0) {
        // The skip comes from job.nskip2, set here, not from the NSKIP2 entry answered in SetUp.
        job.nskip2 = nskip2;
        testing::internal::CaptureStdout();
        prepare_curve(job);
        console_ = testing::internal::GetCapturedStdout();
    }

    std::string console_;
};

// first_run is already sorted by s.
const RunPoints first_run = {{0.01, 0.02, 0.03}, {5.0, 4.0, 3.0}, {0.5, 0.4, 0.3}};
// Ends unsorted, as a second run may.
const RunPoints unsorted_second_run = {{0.015, 0.03, 0.012}, {4.5, 3.0, 6.0}, {0.1, 0.1, 0.1}};

// The cases pin down which points the end skip drops. With a second run, a skip of 1 drops the
// last point as read (0.012) and leaves the run unsorted. A skip of 2 sorts the second run to
// 0.012, 0.015, 0.03 first, so 0.012 survives. n1 stays 3 unless the skip reaches into a single
// run.
TEST_F(CurvePreparationTest, DropsPointsAtTheEnd) {
    const struct {
        std::string name;
        JobState job;
        int nskip2;
        std::vector<double> s;  // after the skip
        std::size_t n1;
        std::string output;
    } cases[] = {
        {"nothing to drop", job_of(first_run), 0, first_run.s, 3, ""},
        {"a negative skip drops nothing", job_of(first_run), -4, first_run.s, 3, ""},
        {"the end of a single run", job_of(first_run), 2, {0.01}, 1, omitted_block("end", 2)},
        {"one point of a second run, the last as read", job_of(first_run, unsorted_second_run, 2), 1,
         {0.01, 0.02, 0.03, 0.015, 0.03}, 3, omitted_block("end", 1)},
        {"two points of a second run, sorted first", job_of(first_run, unsorted_second_run, 2), 2,
         {0.01, 0.02, 0.03, 0.012}, 3, omitted_block("end", 2)},
        {"the whole second run", job_of(first_run, unsorted_second_run, 2), 3, {0.01, 0.02, 0.03}, 3,
         omitted_block("end", 3)},
    };
    // Each case is taken by value because prepare changes its job.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // The output file grows across cases, so only the text after this offset belongs to the
        // current case.
        const std::size_t written = output().size();
        prepare(c.job, c.nskip2);
        EXPECT_EQ(c.job.curve.s, c.s);
        EXPECT_EQ(c.job.curve.intensity.size(), c.s.size());
        EXPECT_EQ(c.job.curve.err.size(), c.s.size());
        EXPECT_EQ(c.job.curve.n1, c.n1);
        EXPECT_EQ(output().substr(written), c.output);
    }
}

// The range printed is from the first s to the last s as read (0.012), not to the largest s
// (0.03). The count covers both runs.
TEST_F(CurvePreparationTest, ReportsTheCurveOnTheConsole) {
    JobState job = job_of(first_run, unsorted_second_run, 2);
    prepare(job);
    EXPECT_EQ(console_,
              " Total number of input data points read is    6\n"
              " Angular range as read: from  0.01000   to  0.01200\n");
}

// Points without an error (err 0) get DEVIAT percent of their intensity. Index 3 is the second
// run's first point, giving 100 × 0.05. Index 12 is its tenth point, with intensity 99.91. The
// given 0.7 at index 6 and the first run's errors stay unchanged.
TEST_F(CurvePreparationTest, CompletesMissingErrors) {
    RunPoints without_errors = even_run(10, 0.01, 0.01, 0.0);
    without_errors.err[3] = 0.7;
    {
        SCOPED_TRACE("a constant relative error");
        answer("DEVIAT", "5");
        JobState job = job_of(first_run, without_errors, 2);
        prepare(job);
        EXPECT_EQ(output(), "\n Constant relative error  5.00 percent is taken\n\n");
        EXPECT_NE(console_.find(" Warning: standard deviations are not fully specified \n"), std::string::npos);
        EXPECT_EQ(std::vector<double>(job.curve.err.begin(), job.curve.err.begin() + 3), first_run.err);
        EXPECT_DOUBLE_EQ(job.curve.err[3], 100.0 * 0.05);
        EXPECT_DOUBLE_EQ(job.curve.err[6], 0.7);
        EXPECT_DOUBLE_EQ(job.curve.err[12], (100.0 - 0.09) * 0.05);
    }
    {
        SCOPED_TRACE("errors estimated from the scatter");
        answer("DEVIAT", "0");
        const std::size_t written = output().size();
        JobState job = job_of(without_errors);
        prepare(job);
        EXPECT_EQ(output().substr(written), " Standard deviations are estimated by polynomial smoothing\n\n");
        EXPECT_NE(console_.find(" Estimating standard deviations. Please wait ...\n"), std::string::npos);
        for (const double err : job.curve.err) EXPECT_GT(err, 0.0);
    }
}

// In these cases a curve over 512 points is joined. One run of 600 is halved to 300. Two runs of
// 300 become 150 each. A 500-point first run is halved to 250 while the 20-point second run stays.
// joined is derived from size != 512 because that is the only case left as it was.
TEST_F(CurvePreparationTest, JoinsLongCurves) {
    const struct {
        std::string name;
        JobState job;
        std::size_t size;
        std::size_t n1;
    } cases[] = {
        {"512 points stay", job_of(even_run(512, 0.01, 0.001, 1.0)), 512, 512},
        {"one run of 600 points", job_of(even_run(600, 0.01, 0.001, 1.0)), 300, 300},
        {"two runs of 300 points", job_of(even_run(300, 0.01, 0.001, 1.0), even_run(300, 0.2, 0.001, 1.0), 2), 300,
         150},
        {"a long first run and a short second", job_of(even_run(500, 0.01, 0.001, 1.0), even_run(20, 0.6, 0.01, 1.0), 2),
         270, 250},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t written = output().size();
        prepare(c.job);
        EXPECT_EQ(c.job.curve.size(), c.size);
        EXPECT_EQ(c.job.curve.intensity.size(), c.size);
        EXPECT_EQ(c.job.curve.err.size(), c.size);
        EXPECT_EQ(c.job.curve.n1, c.n1);
        const bool joined = c.size != 512;
        EXPECT_EQ(output().substr(written), joined ? testing_support::joined_block(std::to_string(c.size)) : "");
        EXPECT_EQ(console_.find("  *** Input data points joined to optimize the performance \n") != std::string::npos,
                  joined);
    }
    // Joined points are the means of their groups.
    JobState job = job_of(even_run(600, 0.01, 0.001, 1.0));
    prepare(job);
    // The first joined point is the mean of a pair: (0.01 + 0.011) / 2 = 0.0105 and (100 + 99.99)
    // / 2 = 99.995.
    EXPECT_DOUBLE_EQ(job.curve.s[0], 0.0105);
    EXPECT_DOUBLE_EQ(job.curve.intensity[0], 99.995);
}

// ISCALE 2, 3 and 4 multiply s by 0.1, 6.2831852 and 0.62831852 and report the factor. ISCALE 12,
// like 1, leaves s as it is and reports nothing. EXPECT_EQ requires the exact double product, not
// an approximate one.
TEST_F(CurvePreparationTest, BringsSToTheEnginesUnit) {
    const struct {
        std::string iscale;
        double factor;
        std::string output;
    } cases[] = {
        {"1", 1.0, ""},
        {"2", 0.1, " Angular units have been multiplied by     0.100\n"},
        {"3", 6.2831852, " Angular units have been multiplied by     6.283\n"},
        {"4", 0.62831852, " Angular units have been multiplied by     0.628\n"},
        {"12", 1.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iscale);
        answer("ISCALE", c.iscale);
        const std::size_t written = output().size();
        JobState job = job_of(first_run);
        prepare(job);
        for (std::size_t i = 0; i < first_run.s.size(); ++i) EXPECT_EQ(job.curve.s[i], first_run.s[i] * c.factor);
        EXPECT_EQ(output().substr(written), c.output);
    }
}

// Answers that are not usable are asked again on the console: played in a child that answers
// from a file on its standard input.
void prepare_with_answers(const std::string& answers, int nskip2, const std::string& iscale) {
    testing_support::start_engine(testing_support::make_directory("cwd"), answers);
    tabini(8, "UNIXGNU");
    for (const auto& [keyword, value] : {std::pair<std::string, std::string>{"ISCALE", iscale}, {"DEVIAT", "1"}}) {
        KeywordEntry& entry = table_entry(keyword);
        entry.set_value(value);
        entry.status = EntryStatus::ready;
    }
    if (util::open_channel(output_channel, "test.out", util::OpenMode::write) != 0) std::exit(9);
    JobState job = job_of(first_run);
    job.nskip2 = nskip2;
    prepare_curve(job);
    std::printf("points %zu, s(1) = %g\n", job.curve.size(), job.curve.s[0]);
    std::exit(0);
}

// nskip2 3 would drop all three points. It is reported, and the answer 3 is refused once more
// before 1 leaves two points. ISCALE 5 goes straight to the prompt with no invalid line, while "x"
// is reported each time. Every prompt is followed by the curve report when the end skip is
// settled, or by the scale message.
TEST(CurvePreparationDeathTest, UnusableAnswersAreAskedAgain) {
    // Asked again without a default: the description in 37 columns, 17 blanks and ": ".
    auto bare_prompt = [](const std::string& description) {
        // For example, "No of end points to omit" has 24 characters, so 13 + 17 = 30 blanks follow
        // it.
        return " " + description + std::string(37 - description.size() + 17, ' ') + ": ";
    };
    const std::string nskip2_prompt = bare_prompt("No of end points to omit");
    const std::string iscale_prompt = bare_prompt("Angular scale (1/2/3/4)");
    using testing_support::invalid_line;
    using testing_support::not_found_line;
    auto report = [](const std::string& points, const std::string& last_s) {
        return " Total number of input data points read is    " + points + "\n Angular range as read: from  0.01000   to  " +
               last_s + "\n";
    };
    EXPECT_EXIT(prepare_with_answers("3\n1\n", 3, "1"), testing::ExitedWithCode(0),
                testing::Eq(not_found_line + invalid_line("NSKIP2") + nskip2_prompt + invalid_line("NSKIP2") +
                            nskip2_prompt + report("2", "0.02000") + "points 2, s(1) = 0.01\n"));
    EXPECT_EXIT(prepare_with_answers("3\n", 0, "5"), testing::ExitedWithCode(0),
                testing::Eq(not_found_line + report("3", "0.03000") + iscale_prompt +
                            " Angular units have been multiplied by     6.283\npoints 3, s(1) = 0.0628319\n"));
    EXPECT_EXIT(prepare_with_answers("x\n2\n", 0, "x"), testing::ExitedWithCode(0),
                testing::Eq(not_found_line + report("3", "0.03000") + invalid_line("ISCALE") + iscale_prompt +
                            invalid_line("ISCALE") + iscale_prompt +
                            " Angular units have been multiplied by     0.100\npoints 3, s(1) = 0.001\n"));
}

}  // namespace
}  // namespace vard
