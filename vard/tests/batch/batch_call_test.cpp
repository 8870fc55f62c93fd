#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "../support/console.hpp"
#include "../support/files.hpp"
#include "../support/problem_job.hpp"
#include "output_file.hpp"
#include "test_support/program_run.hpp"
#include "test_support/text_shape.hpp"
#include "vard/batch.hpp"

// The batch form of the engine as its front end calls it: one job per call, results in the
// out-parameters and the output file, every failure a status, never a word on the console.

namespace vard {
namespace {

namespace fs = std::filesystem;

constexpr double sphere_radius = 50.0;
constexpr double sphere_dmax = 100.0;

// The sphere's curve up to s R = 12 with 1 % noise, as a data file with a title line: 200 points,
// or as many as asked in steps of ds.
std::string sphere_file_text(std::size_t points = 200, double ds = 0.0012) {
    const Curve curve = testing_support::sphere_curve(points, ds, sphere_radius, true);
    std::string text = "Homogeneous sphere, R = 50\n";
    char line[80];
    for (std::size_t i = 0; i < curve.size(); ++i) {
        std::snprintf(line, sizeof line, "%14.6e %14.6e %14.6e\n", curve.s[i], curve.intensity[i], curve.err[i]);
        text += line;
    }
    return text;
}

// What a call hands back; the sentinels show whether the call set them.
struct CallResults {
    BatchStatus status = BatchStatus::ok;
    double constant = -1.0;
    double rg = -1.0;
    double i0 = -1.0;
    double total = -1.0;
    std::string console;
};

class BatchCallTest : public testing::Test {
protected:
    void SetUp() override {
        directory_ = testing_support::make_directory("batch");
        previous_ = fs::current_path();
        fs::current_path(directory_);
        testing_support::write_file("sphere.dat", sphere_file_text());
    }

    void TearDown() override { fs::current_path(previous_); }

    static CallResults call(std::string_view data, std::string_view output, double dmax = sphere_dmax,
                            int nskip1 = 0, int nskip2 = 0) {
        CallResults results;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        results.status = vard_(data, output, dmax, nskip1, nskip2, results.constant, results.rg, results.i0,
                               results.total);
        results.console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return results;
    }

    static std::vector<std::string> files_here() {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static void expect_unchanged(const CallResults& results) {
        EXPECT_EQ(results.constant, -1.0);
        EXPECT_EQ(results.rg, -1.0);
        EXPECT_EQ(results.i0, -1.0);
        EXPECT_EQ(results.total, -1.0);
    }

    std::string directory_;
    fs::path previous_;
};

TEST_F(BatchCallTest, SphereGivesItsRgAndIntensityAndASensibleTotal) {
    const CallResults results = call("sphere.dat", "sphere.out");
    ASSERT_EQ(results.status, BatchStatus::ok) << batch_status_text(results.status);
    EXPECT_EQ(results.constant, 1.0e-4);
    EXPECT_NEAR(results.rg, std::sqrt(0.6) * sphere_radius, 0.02 * std::sqrt(0.6) * sphere_radius);
    const double volume = 4.0 * std::numbers::pi * std::pow(sphere_radius, 3) / 3.0;
    EXPECT_NEAR(results.i0, volume, 0.03 * volume);
    EXPECT_GT(results.total, 0.3);
    EXPECT_LE(results.total, 1.0);
    EXPECT_EQ(results.console, "");
}

// The front end ranks trial sizes by the total estimate: a Dmax well below the particle's size
// scores lower than the true one.
TEST_F(BatchCallTest, TooSmallDmaxScoresLower) {
    const CallResults small = call("sphere.dat", "NUL", 0.7 * sphere_dmax);
    const CallResults right = call("sphere.dat", "NUL", sphere_dmax);
    ASSERT_EQ(small.status, BatchStatus::ok);
    ASSERT_EQ(right.status, BatchStatus::ok);
    EXPECT_LT(small.total, right.total - 0.2);
}

TEST_F(BatchCallTest, OutputFileHoldsOneJobUnderTheGivenName) {
    ASSERT_EQ(call("sphere.dat", "sphere.out").status, BatchStatus::ok);
    const std::string text = testing_support::read_file("sphere.out");
    EXPECT_NE(text.find(" Version 4.5a revised 09/02/02 "), std::string::npos);
    EXPECT_NE(text.find("   *******   Working Directory :\n   *******    Input file(s) : sphere.dat\n"),
              std::string::npos);
    EXPECT_NE(text.find("Real space: Rg ="), std::string::npos);
    EXPECT_EQ(text.find("Number of points omitted"), std::string::npos);
    // A second call under the same name replaces the file: still one banner.
    ASSERT_EQ(call("sphere.dat", "sphere.out").status, BatchStatus::ok);
    const std::string again = testing_support::read_file("sphere.out");
    EXPECT_EQ(again.find("V A R D"), again.rfind("V A R D"));
    EXPECT_EQ(files_here(), (std::vector<std::string>{"sphere.dat", "sphere.out"}));
}

// A reader of the output file sees the earlier file or the whole new one: a job that fails on
// the way, after its banner, leaves the earlier file as it was and nothing beside it.
TEST_F(BatchCallTest, AFailedJobLeavesTheEarlierOutputFileAsItWas) {
    testing_support::write_file("result.out", "the earlier result\n");
    EXPECT_EQ(call("sphere.dat", "result.out", 1e300).status, BatchStatus::results_not_finite);
    EXPECT_EQ(call("sphere.dat", "result.out", sphere_dmax, 0, 196).status, BatchStatus::too_few_points);
    EXPECT_EQ(testing_support::read_file("result.out"), "the earlier result\n");
    EXPECT_EQ(files_here(), (std::vector<std::string>{"result.out", "sphere.dat"}));
}

// The new file takes the place of a symbolic link at the output name; the link's target, which
// may be anyone's file, is not written through.
TEST_F(BatchCallTest, ALinkAtTheOutputNameIsReplacedNotWrittenThrough) {
    testing_support::write_file("elsewhere.txt", "someone else's file\n");
    fs::create_symlink("elsewhere.txt", "result.out");
    ASSERT_EQ(call("sphere.dat", "result.out").status, BatchStatus::ok);
    EXPECT_EQ(testing_support::read_file("elsewhere.txt"), "someone else's file\n");
    EXPECT_FALSE(fs::is_symlink("result.out"));
    EXPECT_NE(testing_support::read_file("result.out").find("Real space: Rg ="), std::string::npos);
}

// A device has no file to replace: it takes the records, and the name keeps leading to it.
TEST_F(BatchCallTest, ADeviceTakesTheRecordsAndALinkToOneIsReplaced) {
    // A device named as the output takes the records as they come; a link to a device may have
    // been planted, and is replaced like any link rather than written through.
    ASSERT_EQ(call("sphere.dat", "/dev/null").status, BatchStatus::ok);
    fs::create_symlink("/dev/null", "device.out");
    ASSERT_EQ(call("sphere.dat", "device.out").status, BatchStatus::ok);
    EXPECT_FALSE(fs::is_symlink("device.out"));
    EXPECT_GT(fs::file_size("device.out"), 0u);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(files_here(), (std::vector<std::string>{"device.out", "sphere.dat"}));
}

TEST_F(BatchCallTest, BlankPaddedArgumentsNameTheFiles) {
    std::string data = "sphere.dat";
    data.resize(256, ' ');
    std::string output = "padded.out";
    output.resize(512, ' ');
    ASSERT_EQ(call(data, output).status, BatchStatus::ok);
    EXPECT_EQ(files_here(), (std::vector<std::string>{"padded.out", "sphere.dat"}));
}

TEST_F(BatchCallTest, NamesEndAtTheirSignificantPart) {
    // Trailing TABs and NULs do not belong to a name, as in the front end's own file names.
    using namespace std::string_view_literals;
    ASSERT_EQ(call("sphere.dat\t"sv, "tab.out\t\0  "sv).status, BatchStatus::ok);
    EXPECT_EQ(files_here(), (std::vector<std::string>{"sphere.dat", "tab.out"}));
}

TEST_F(BatchCallTest, OneDeviceForDataAndOutputIsRefused) {
    const CallResults results = call("/dev/null", "/dev/null");
    EXPECT_EQ(results.status, BatchStatus::output_unwritable);
    expect_unchanged(results);
}

TEST_F(BatchCallTest, SkippedPointsAreReported) {
    ASSERT_EQ(call("sphere.dat", "skip.out", sphere_dmax, 5, 3).status, BatchStatus::ok);
    const std::string text = testing_support::read_file("skip.out");
    EXPECT_NE(text.find(" Number of points omitted at the beginning:           5"), std::string::npos);
    EXPECT_NE(text.find(" Number of points omitted at the end:           3"), std::string::npos);
}

TEST_F(BatchCallTest, NulNamesNoOutputFile) {
    for (const std::string_view name : {"NUL", "NUL.out", "NULL"}) {
        const CallResults results = call("sphere.dat", name);
        EXPECT_EQ(results.status, BatchStatus::ok) << name;
        EXPECT_GT(results.rg, 0.0) << name;
    }
    EXPECT_EQ(files_here(), std::vector<std::string>{"sphere.dat"});
}

TEST_F(BatchCallTest, CallsWithTheSameArgumentsAgree) {
    const CallResults first = call("sphere.dat", "NUL");
    const CallResults second = call("sphere.dat", "NUL");
    ASSERT_EQ(first.status, BatchStatus::ok);
    ASSERT_EQ(second.status, BatchStatus::ok);
    EXPECT_EQ(first.rg, second.rg);
    EXPECT_EQ(first.i0, second.i0);
    EXPECT_EQ(first.total, second.total);
}

// Everything of a call ends with it: what it gives, here the output file and the results,
// does not depend on the calls before it, and the engine keeps every output record again once
// a call without an output file has ended, however it ended.
TEST_F(BatchCallTest, ACallGivesTheSameWhateverCallsCameBefore) {
    // The output file without its date-time stamp (line 4), the one line that depends on the moment.
    const auto without_stamp = [](const std::string& text) { return test_support::without_line(text, 4); };
    testing_support::write_file("other.dat", sphere_file_text());
    const CallResults first = call("sphere.dat", "first.out", sphere_dmax, 3, 10);
    ASSERT_EQ(first.status, BatchStatus::ok);
    EXPECT_FALSE(record_dropped(output_channel));
    // Calls with other files, skips and sizes, some failing, with and without an output file.
    EXPECT_EQ(call("other.dat", "NUL", 0.8 * sphere_dmax).status, BatchStatus::ok);
    EXPECT_FALSE(record_dropped(output_channel));
    EXPECT_EQ(call("sphere.dat", "NUL", sphere_dmax, 197, 0).status, BatchStatus::too_few_points);
    EXPECT_FALSE(record_dropped(output_channel));
    EXPECT_EQ(call("sphere.dat", "NUL", 1e300).status, BatchStatus::results_not_finite);
    EXPECT_FALSE(record_dropped(output_channel));
    EXPECT_EQ(call("other.dat", "other.out", 1.3 * sphere_dmax, 0, 40).status, BatchStatus::ok);
    EXPECT_EQ(call("sphere.dat", "NUL", sphere_dmax, 3, 10).status, BatchStatus::ok);
    const CallResults again = call("sphere.dat", "again.out", sphere_dmax, 3, 10);
    ASSERT_EQ(again.status, BatchStatus::ok);
    EXPECT_EQ(again.rg, first.rg);
    EXPECT_EQ(again.i0, first.i0);
    EXPECT_EQ(again.total, first.total);
    EXPECT_EQ(without_stamp(testing_support::read_file("again.out")),
              without_stamp(testing_support::read_file("first.out")));
}

// Calls on one data file take its prepared curve from the call before while the file is as it
// was: what they give must be what a fresh reading gives, here that of the same text under a
// name no call has read.
TEST_F(BatchCallTest, ADataFileChangedBetweenCallsIsReadAgain) {
    const CallResults before = call("sphere.dat", "NUL");
    std::string changed = sphere_file_text();
    changed.replace(changed.find("R = 50"), 6, "R = 5O");
    for (std::size_t at = changed.find('\n') + 1; at < changed.size(); at = changed.find('\n', at) + 1) {
        changed[at + 22] = changed[at + 22] == '9' ? '1' : '9';  // a digit of each intensity
    }
    testing_support::write_file("sphere.dat", changed);
    testing_support::write_file("fresh.dat", changed);
    const CallResults after = call("sphere.dat", "NUL");
    const CallResults fresh = call("fresh.dat", "NUL");
    ASSERT_EQ(after.status, BatchStatus::ok);
    ASSERT_EQ(fresh.status, BatchStatus::ok);
    EXPECT_NE(after.total, before.total);
    EXPECT_EQ(after.rg, fresh.rg);
    EXPECT_EQ(after.i0, fresh.i0);
    EXPECT_EQ(after.total, fresh.total);
}

TEST_F(BatchCallTest, CallsWithOtherSkipsPrepareTheirOwnPoints) {
    testing_support::write_file("fresh.dat", sphere_file_text());
    for (const auto& [nskip1, nskip2] : {std::pair{0, 0}, std::pair{7, 0}, std::pair{7, 20}, std::pair{0, 20}}) {
        const CallResults kept = call("sphere.dat", "NUL", sphere_dmax, nskip1, nskip2);
        const CallResults fresh = call("fresh.dat", "NUL", sphere_dmax, nskip1, nskip2);
        ASSERT_EQ(kept.status, BatchStatus::ok);
        EXPECT_EQ(kept.rg, fresh.rg) << nskip1 << " " << nskip2;
        EXPECT_EQ(kept.total, fresh.total) << nskip1 << " " << nskip2;
        testing_support::write_file("fresh.dat", sphere_file_text());  // a new version: read afresh
    }
}

TEST_F(BatchCallTest, MissingDataFileIsReturnedAndNotCreated) {
    const CallResults results = call("missing.dat", "missing.out");
    EXPECT_EQ(results.status, BatchStatus::input_unreadable);
    expect_unchanged(results);
    EXPECT_EQ(results.console, "");
    EXPECT_EQ(files_here(), std::vector<std::string>{"sphere.dat"});
}

TEST_F(BatchCallTest, UnreadableDataFileIsReturned) {
    fs::create_directory("folder.dat");
    const CallResults results = call("folder.dat", "NUL");
    EXPECT_EQ(results.status, BatchStatus::input_unreadable);
    expect_unchanged(results);
}

TEST_F(BatchCallTest, UnwritableOutputIsReturned) {
    const CallResults results = call("sphere.dat", "no/such/folder/x.out");
    EXPECT_EQ(results.status, BatchStatus::output_unwritable);
    expect_unchanged(results);
}

TEST_F(BatchCallTest, OutputOverTheDataFileIsRefused) {
    const std::string before = testing_support::read_file("sphere.dat");
    for (const std::string_view name : {"sphere.dat", "./sphere.dat"}) {
        const CallResults results = call("sphere.dat", name);
        EXPECT_EQ(results.status, BatchStatus::output_unwritable) << name;
        expect_unchanged(results);
    }
    EXPECT_EQ(testing_support::read_file("sphere.dat"), before);
}

TEST_F(BatchCallTest, FailedWriteIsAnErrorStatus) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const CallResults results = call("sphere.dat", "/dev/full");
    EXPECT_EQ(results.status, BatchStatus::output_write_failed);
    expect_unchanged(results);
    EXPECT_EQ(results.console, "");
}

// Data and arguments the engine cannot make a job of: each ends the call, not the process.
TEST_F(BatchCallTest, JobsThatCannotRunReturnAFailure) {
    testing_support::write_file("empty.dat", "");
    testing_support::write_file("title.dat", "Only a title\n\n");
    testing_support::write_file("words.dat", "Title\nno numbers here\nat all\n");
    struct Case {
        std::string data;
        double dmax;
        int nskip1;
        int nskip2;
        BatchStatus status;
    };
    const std::vector<Case> cases = {
        {"empty.dat", sphere_dmax, 0, 0, BatchStatus::job_failed},         // not even a title line
        {"title.dat", sphere_dmax, 0, 0, BatchStatus::no_data},
        {"words.dat", sphere_dmax, 0, 0, BatchStatus::no_data},
        {"sphere.dat", sphere_dmax, 197, 0, BatchStatus::too_few_points},  // three points left
        {"sphere.dat", sphere_dmax, 0, 196, BatchStatus::too_few_points},
        {"sphere.dat", sphere_dmax, 0, 200, BatchStatus::too_few_points},  // the end skip takes every point
        {"sphere.dat", 0.0, 0, 0, BatchStatus::job_failed},                // Dmax not positive
        {"sphere.dat", -50.0, 0, 0, BatchStatus::job_failed},
        {"sphere.dat", std::nan(""), 0, 0, BatchStatus::job_failed},
        {"sphere.dat", sphere_dmax, -1, 0, BatchStatus::job_failed},       // negative skips
        {"sphere.dat", sphere_dmax, 0, -1, BatchStatus::job_failed},
        {"sphere.dat", sphere_dmax, 10000, 0, BatchStatus::job_failed},
    };
    for (const Case& c : cases) {
        const CallResults results = call(c.data, "NUL", c.dmax, c.nskip1, c.nskip2);
        EXPECT_EQ(results.status, c.status) << c.data << " " << c.dmax << " " << c.nskip1 << " " << c.nskip2;
        expect_unchanged(results);
        EXPECT_EQ(results.console, "") << c.data;
    }
    // The engine is still usable after the failures, and five points are enough for a job.
    EXPECT_EQ(call("sphere.dat", "NUL").status, BatchStatus::ok);
    EXPECT_EQ(call("sphere.dat", "NUL", sphere_dmax, 0, 195).status, BatchStatus::ok);
}

// Values beyond the range of the computation: no call returns a result that is not a finite
// number, and none writes one into its output file.
TEST_F(BatchCallTest, NumbersBeyondTheRangeAreAStatusNotAResult) {
    const std::string sphere = testing_support::read_file("sphere.dat");
    std::string scaled = "Homogeneous sphere, R = 50, intensities times 1e300\n";
    std::string tiny = "The same, intensities times 1e-300, no errors\n";
    std::string huge_point = "The same with one intensity of 1e308\n";
    std::istringstream rows(sphere.substr(sphere.find('\n') + 1));
    double s = 0.0, intensity = 0.0, error = 0.0;
    char line[100];
    for (int k = 0; rows >> s >> intensity >> error; ++k) {
        std::snprintf(line, sizeof line, "%.6e %.6e %.6e\n", s, intensity * 1e300, error * 1e300);
        scaled += line;
        std::snprintf(line, sizeof line, "%.6e %.6e\n", s, intensity * 1e-300);
        tiny += line;
        std::snprintf(line, sizeof line, "%.6e %.6e %.6e\n", s, k == 50 ? 1e308 : intensity, error);
        huge_point += line;
    }
    testing_support::write_file("scaled.dat", scaled);
    testing_support::write_file("tiny.dat", tiny);
    testing_support::write_file("huge_point.dat", huge_point);
    struct Case {
        std::string data;
        double dmax;
        BatchStatus status;
    };
    const std::vector<Case> cases = {
        {"scaled.dat", sphere_dmax, BatchStatus::results_not_finite},  // the I(0) error overflows
        {"tiny.dat", sphere_dmax, BatchStatus::data_out_of_range},
        {"huge_point.dat", sphere_dmax, BatchStatus::data_out_of_range},
        {"sphere.dat", 1e-300, BatchStatus::results_not_finite},
        {"sphere.dat", 1e300, BatchStatus::results_not_finite},
    };
    for (const Case& c : cases) {
        const CallResults results = call(c.data, "result.out", c.dmax);
        EXPECT_EQ(results.status, c.status) << c.data << " " << c.dmax;
        expect_unchanged(results);
        const std::string written = testing_support::read_file("result.out");
        for (const std::string_view word : {"NaN", "nan", "Inf", "inf"}) {
            EXPECT_EQ(written.find(word), std::string::npos) << c.data << " " << c.dmax << ": " << word;
        }
    }
}

// A name that does not fit is refused, never cut to the name of another file.
TEST_F(BatchCallTest, NamesLongerThanANameMayBeAreRefused) {
    const std::string folder(250, 'd');
    fs::create_directory(folder);
    const std::string cut_data = folder + "/x.da";  // 255 characters
    testing_support::write_file(cut_data, sphere_file_text());
    const CallResults read = call(cut_data + "t.", "NUL");
    EXPECT_EQ(read.status, BatchStatus::input_unreadable);
    expect_unchanged(read);
    const CallResults written = call("sphere.dat", cut_data + "t.");
    EXPECT_EQ(written.status, BatchStatus::output_unwritable);
    expect_unchanged(written);
    EXPECT_EQ(testing_support::read_file(cut_data), sphere_file_text());
    // 256 characters still fit.
    EXPECT_EQ(call(cut_data + "t", "NUL").status, BatchStatus::input_unreadable);
    testing_support::write_file(cut_data + "t", sphere_file_text());
    EXPECT_EQ(call(cut_data + "t", "NUL").status, BatchStatus::ok);
}

// A job that cannot have the memory it needs is no job that failed on its data: the call says so,
// and the front end can end its run rather than score the trial as a failed one.
TEST_F(BatchCallTest, MemoryThatCannotBeHadIsItsOwnStatus) {
    if (test_support::sanitized_build) GTEST_SKIP() << "the address sanitizer ends the process when its allocator meets a bound on the address space";
    // 5000 points, the most the engine reads. Every call runs in a child process: the batch
    // form keeps its arrays from call to call, and a call of this size in the test process would
    // leave the children what the job needs.
    testing_support::write_file("long.dat", sphere_file_text(5000, 0.000048));
    const auto call_with_memory = [](const std::string& output, long extra_bytes) {
        return test_support::in_process_with_little_memory(extra_bytes, [&output] {
            double constant = -1.0;
            double rg = -1.0;
            double i0 = -1.0;
            double total = -1.0;
            const BatchStatus status = vard_("long.dat", output, sphere_dmax, 0, 0, constant, rg, i0, total);
            return std::string(batch_status_text(status));
        });
    };
    for (const std::string output : {"NUL", "long.out"}) {
        EXPECT_EQ(call_with_memory(output, 0), batch_status_text(BatchStatus::out_of_memory)) << output;
        EXPECT_FALSE(fs::exists("long.out"));
        // The same call with memory to spare.
        EXPECT_EQ(call_with_memory(output, 1L << 30), batch_status_text(BatchStatus::ok)) << output;
        fs::remove("long.out");
    }
}

// The bound on the descriptors that leaves this process `spare` of them to open: the number of
// its free descriptor after `spare` free ones (those in use may leave gaps).
int bound_leaving(int spare) {
    for (int descriptor = 0;; ++descriptor) {
        const bool is_free = ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
        if (is_free && spare-- == 0) return descriptor;
    }
}

// A file that the system cannot open for a cause of its own (here no descriptor left to the
// process) is no fault of the file, the data or the Dmax: the call says so with the cause, and
// the front end can end its run rather than score the trial as a failed one.
TEST_F(BatchCallTest, FilesTheSystemCannotOpenAreItsOwnStatus) {
    if (test_support::sanitized_build) GTEST_SKIP() << "the sanitizers' runtime checks need descriptors of their own";
    // Every call runs in a child process whose bound leaves it `spare` descriptors.
    const auto call_with_descriptors = [](const std::string& output, int spare) {
        return test_support::in_child_process([&output, spare] {
            rlimit bound{};
            ::getrlimit(RLIMIT_NOFILE, &bound);
            const rlimit lowered{static_cast<rlim_t>(bound_leaving(spare)), bound.rlim_max};
            if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return std::string("the bound could not be set");
            double constant = -1.0;
            double rg = -1.0;
            double i0 = -1.0;
            double total = -1.0;
            const BatchStatus status = vard_("sphere.dat", output, sphere_dmax, 0, 0, constant, rg, i0, total);
            return std::string(batch_status_text(status)) + ": " + std::strerror(batch_system_error()) +
                   (total == -1.0 ? "" : ", a total");
        });
    };
    struct Case {
        std::string output;
        int spare;  // 0: not even the data file opens; 1: the data file but not the output
        std::string said;
    };
    const std::string refused = std::string(batch_status_text(BatchStatus::system_failure)) + ": Too many open files";
    const std::vector<Case> cases = {
        {"NUL", 0, refused},
        {"NUL", 1, refused},  // the null device that takes the records of a call without output
        {"sphere.out", 0, refused},
        {"sphere.out", 1, refused},
        {"NUL", 2, std::string(batch_status_text(BatchStatus::ok)) + ": Success, a total"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call_with_descriptors(c.output, c.spare), c.said) << c.output << " " << c.spare;
        EXPECT_EQ(files_here(), std::vector<std::string>{"sphere.dat"}) << c.output << " " << c.spare;
    }
}

TEST(BatchStatusText, EveryStatusHasItsOwnText) {
    const std::vector<BatchStatus> statuses = {
        BatchStatus::ok,         BatchStatus::input_unreadable, BatchStatus::output_unwritable,
        BatchStatus::job_failed, BatchStatus::output_write_failed, BatchStatus::no_data,
        BatchStatus::too_few_points, BatchStatus::data_out_of_range, BatchStatus::results_not_finite,
        BatchStatus::out_of_memory, BatchStatus::system_failure};
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_FALSE(batch_status_text(statuses[i]).empty());
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(batch_status_text(statuses[i]), batch_status_text(statuses[j]));
    }
}

}  // namespace
}  // namespace vard
