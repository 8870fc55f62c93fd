#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_input.hpp"
#include "job_failure.hpp"
#include "output_file.hpp"
#include "test_support/mutation.hpp"
#include "util/channels.hpp"
#include "vard/batch.hpp"

// A bounded mutation loop over the engine's data reader: every damaged data file gives a read
// error, a job failure for a file without a title line, or a curve whose points the engine can
// use (finite, non-zero intensities, within the capacity). A sample of the files goes through
// a whole job of the batch form, which must end with a status, and with finite results when
// it ends well. Under the sanitizer build the loop also checks for memory and undefined-
// behaviour faults.

namespace vard {
namespace {

const std::vector<std::string> seeds = {
    "Lysozyme 5 mg/ml\n  s   I   err\n0.010 100 2\n0.020, 90; 1.5\n\n0.030 80 1.2\n0.040 70 1\n0.050 60 1 7\n"
    "0.060 50\n0.070 0 1\nfooter\n",
    "1 2 3\n200 1.5\n0.05 100\n0.04 90\n0.06 80\n0.07 70\n0.08 -5\n0.09 60\n",
    "",
};

// A sphere of radius 30 A, 40 points, for the whole jobs.
std::string sphere_seed() {
    std::string text = "sphere\n";
    char line[80];
    for (int k = 1; k <= 40; ++k) {
        const double s = 0.008 * k;
        const double x = 30.0 * s;
        const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        std::snprintf(line, sizeof line, "%.5e %.5e %.5e\n", s, 1000 * amplitude * amplitude,
                      10 * amplitude * amplitude + 0.01);
        text += line;
    }
    return text;
}

const std::vector<std::string> pieces = {
    " ",    ",",     ";",     "\n",    "\t",    "-",     "+",      ".",     "E",     "D-",    "0",    "1",
    "-0",   "1e308", "1e309", "1e-307", "1e-320", "nan",  "inf",   "1.5-3", "2+4",   "'x'",   "/",    "3*",
    std::string(90, '5'), std::string(85, ' ') + "9\n", "0.1 5\n0.2 4\n0.3 3\n"};

class DataReaderFuzz : public testing::Test {
protected:
    void SetUp() override {
        base_ = testing::TempDir() + "vard_data_fuzz_" + std::to_string(getpid());
        ASSERT_EQ(util::open_channel(output_channel, "/dev/null", util::OpenMode::write), 0);
    }
    void TearDown() override {
        util::close_channel(data_channel);
        util::close_channel(output_channel);
        std::filesystem::remove(base_ + ".dat");
    }

    void write(const std::string& text) const {
        std::filesystem::remove(base_ + ".dat");
        std::ofstream(base_ + ".dat", std::ios::binary) << text;
    }

    std::string base_;
};

void check_curve(const Curve& curve, const std::string& title) {
    ASSERT_EQ(title.size(), 80u);
    ASSERT_LE(curve.size(), curve_capacity);
    ASSERT_EQ(curve.intensity.size(), curve.size());
    ASSERT_EQ(curve.err.size(), curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i) {
        ASSERT_TRUE(std::isfinite(curve.s[i]) && std::isfinite(curve.intensity[i]) && std::isfinite(curve.err[i])) << i;
        ASSERT_NE(curve.intensity[i], 0.0) << i;
    }
}

TEST_F(DataReaderFuzz, DamagedFilesGiveAStatusOrUsablePoints) {
    test_support::Mutator mutator(20261216u, pieces);
    const long executions = test_support::fuzz_executions(3000);
    long with_points = 0;
    for (long k = 0; k < executions; ++k) {
        const std::string text = mutator.mutated(seeds[static_cast<std::size_t>(k) % seeds.size()]);
        write(text);
        ASSERT_EQ(util::open_channel(data_channel, base_ + ".dat", util::OpenMode::read), 0);
        Curve curve;
        std::string title;
        SCOPED_TRACE(testing::Message() << "execution " << k << ", file:\n" << text);
        try {
            const RunReading reading = read_run(data_channel, 1, static_cast<int>(k % 3), curve, title);
            if (reading == RunReading::read_error) continue;
        } catch (const detail::JobFailure& failure) {
            // Only a file without even a title line ends the job here.
            ASSERT_EQ(failure.kind(), detail::JobFailure::Kind::record) << failure.what();
            continue;
        }
        check_curve(curve, title);
        if (HasFatalFailure()) return;
        if (curve.size() > 0) ++with_points;
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("with_points", std::to_string(with_points));
    EXPECT_GT(with_points, executions / 4);
}

// Whole jobs are costly: one damaged file in this many of the reader's count.
constexpr long inputs_per_job = 100;

TEST_F(DataReaderFuzz, DamagedFilesMakeAJobOrAStatusNeverANonFiniteResult) {
    util::close_channel(output_channel);
    test_support::Mutator mutator(20261217u, pieces);
    const long jobs = std::max(20L, test_support::fuzz_executions(3000) / inputs_per_job);
    const std::string seed = sphere_seed();
    long done = 0;
    for (long k = 0; k < jobs; ++k) {
        const std::string text = mutator.mutated(seed);
        write(text);
        double constant = 0.0, rg = -1.0, i0 = -1.0, total = -1.0;
        const BatchStatus status = vard_(base_ + ".dat", "NUL", 60.0, 0, 0, constant, rg, i0, total);
        SCOPED_TRACE(testing::Message() << "job " << k << ", status " << static_cast<int>(status) << ", file:\n"
                                        << text);
        if (status != BatchStatus::ok) continue;
        ++done;
        ASSERT_TRUE(std::isfinite(rg) && std::isfinite(i0) && std::isfinite(total));
        ASSERT_GE(total, 0.0);
        ASSERT_LE(total, 1.0);
    }
    RecordProperty("jobs", std::to_string(jobs));
    RecordProperty("done", std::to_string(done));
    EXPECT_GT(done, 0);
}

}  // namespace
}  // namespace vard
