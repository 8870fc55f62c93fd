#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "program_support.hpp"
#include "runvard/loader.hpp"
#include "test_support/mutation.hpp"

// A bounded mutation loop over the classic loader: every damaged data file gives a status or
// points that the front end can use (finite, sorted, within the arrays). Under the sanitizer
// build it also checks every read for memory and undefined-behaviour faults.

namespace {

using runvard_test::TempFolder;
using runvard_test::write_file;

constexpr int capacity = 64;

const std::vector<std::string> seeds = {
    "Lysozyme, 5 mg/ml\n  s   I   err\n0.010 100 2\n0.020, 90; 1.5\n\n0.030 80 1.2\n0.040 -5 1\n! comment\n0.05 4 1\n",
    "0.005 200 2\n0.01 100\n0.02 90\n0.03 80\n0.04 70\n0.04 71\n0.035 75\n",
    "title\n1 2 3 4 5\n0.1 10 1 7 8\n0.2 9 1 7 8\n0.3 8 1 7 8\n0.4 0 1 7 8\n0.5 6 0 7 8\n0.6 5 1 7\n8\n",
};

const std::vector<std::string> pieces = {
    " ",     ",",     ";",    "\n",   "\t",   "!",   "-",    "+",   ".",          "e",   "E-",  "D+",
    "0",     "1",     "-0",   "1e308", "1e309", "-1e309", "1e-320", "nan", "inf", "-inf", "3*", "/",
    "99999", "'a'",   "1.5-3", "0.1 10 1\n", "\n\n", std::string(300, '7'), std::string(1100, ' ') + "1 2\n"};

TEST(LoaderFuzz, DamagedFilesGiveAStatusOrUsablePoints) {
    TempFolder folder;
    const std::string path = folder.file("curve.dat");
    test_support::Mutator mutator(20261214u, pieces);
    const long executions = test_support::fuzz_executions(3000);
    long loaded = 0;
    for (long k = 0; k < executions; ++k) {
        const std::string text = mutator.mutated(seeds[static_cast<std::size_t>(k) % seeds.size()]);
        std::filesystem::remove(path);
        write_file(path, text);
        std::vector<double> s(capacity, 0.0), intensity(capacity, 0.0), error(capacity, 0.0);
        std::string title(256, ' ');
        int n = 0, columns = 0, header_lines = 0, status = 0;
        testing::internal::CaptureStderr();
        runvard::loadatfmy(runvard::LoadMode::read_sas, 7, path, title, s, intensity, error, n, columns,
                           header_lines, 2, status);
        testing::internal::GetCapturedStderr();
        SCOPED_TRACE(testing::Message() << "execution " << k << ", file:\n" << text);
        ASSERT_TRUE(status == 0 || status == runvard::load_no_data_start || status == runvard::load_read_error)
            << status;
        ASSERT_EQ(title.size(), 256u);
        if (status != 0) continue;
        ++loaded;
        ASSERT_GE(n, 1);
        ASSERT_LE(n, capacity);
        ASSERT_GE(columns, 2);
        ASSERT_GE(header_lines, 1);
        for (int i = 0; i < n; ++i) {
            const auto at = static_cast<std::size_t>(i);
            ASSERT_TRUE(std::isfinite(s[at]) && std::isfinite(intensity[at])) << i;
            ASSERT_TRUE(columns < 3 || std::isfinite(error[at])) << i;
            // Rows with s < 0 are skipped; merged points may average to an intensity of 0. The
            // merge distance is relative to the largest |s|: points all at s = 0 stay apart.
            ASSERT_GE(s[at], 0.0);
            if (i > 0) {
                ASSERT_GE(s[at], s[at - 1]) << i;
            }
        }
    }
    RecordProperty("executions", std::to_string(executions));
    RecordProperty("loaded", std::to_string(loaded));
    // The loop must reach the rows, not stop at the data-start search.
    EXPECT_GT(loaded, executions / 4);
}

}  // namespace
