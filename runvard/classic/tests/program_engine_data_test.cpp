#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "program_support.hpp"

// Data files that the front end's loader takes but on which the engine can make no job, at
// any Dmax: the scan ends at once and says why, instead of running its blocks and ending with
// "Cannot define Dmax" alone. And data whose results at every trial are not finite numbers.

namespace {

using namespace runvard_test;

struct CurveShape {
    double intensity_scale = 1.0;  // intensities and errors
    bool descending = false;       // rows in decreasing s
    bool twice = false;            // every row written twice
    bool errors = true;            // a third column
};

// A homogeneous sphere of radius 30 A, 60 points up to s R = 9, 1 % errors.
std::string sphere_rows(const CurveShape& shape) {
    std::vector<std::string> rows;
    char line[100];
    for (int k = 1; k <= 60; ++k) {
        const double s = 0.005 * k;
        const double x = 30.0 * s;
        const double amplitude = 3.0 * (std::sin(x) - x * std::cos(x)) / (x * x * x);
        const double intensity = 1000.0 * amplitude * amplitude * shape.intensity_scale;
        if (shape.errors) {
            std::snprintf(line, sizeof line, "%.6e %.6e %.6e\n", s, intensity, 0.01 * intensity);
        } else {
            std::snprintf(line, sizeof line, "%.6e %.6e\n", s, intensity);
        }
        rows.emplace_back(line);
        if (shape.twice) rows.emplace_back(line);
    }
    std::string text = "sphere of radius 30\n";
    if (shape.descending) {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) text += *row;
    } else {
        for (const std::string& row : rows) text += row;
    }
    return text;
}

struct EngineDataCase {
    std::string name;
    std::string data;
    std::string arguments;
    std::string err;  // standard error, exactly
};

void PrintTo(const EngineDataCase& c, std::ostream* out) { *out << c.name; }

class EngineData : public ::testing::TestWithParam<EngineDataCase> {};

TEST_P(EngineData, EndTheScanWithTheirCause) {
    const EngineDataCase& c = GetParam();
    TempFolder folder;
    write_file(folder.file("data.dat"), c.data);
    const ProgramRun run = run_runvard(folder.path(), c.arguments);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(file_exists(folder.file("data.out")));
}

const std::string unordered =
    " error: the engine found no data in data.dat: it reads the rows in the order of the file and its data begin "
    "at three rows with increasing s, but the s values of this file do not increase from row to row (sort the rows "
    "by s, one row for each s)\n Cannot define Dmax\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineData,
    ::testing::Values(
        EngineDataCase{"DescendingS", sphere_rows({1.0, true}), "data.dat", unordered},
        EngineDataCase{"EveryPointTwice", sphere_rows({1.0, false, true}), "data.dat", unordered},
        EngineDataCase{"DescendingSWithRgGiven", sphere_rows({1.0, true}), "-r 23 data.dat", unordered},
        // Errors estimated from intensities near 1e-300 give weights whose squares underflow.
        EngineDataCase{"IntensitiesBeyondTheRange", sphere_rows({1e-300, false, false, false}), "-r 23 data.dat",
                       " error: the engine cannot compute with the data of data.dat: their intensities or errors "
                       "lie beyond the range of the computation\n Cannot define Dmax\n"}),
    [](const ::testing::TestParamInfo<EngineDataCase>& info) { return info.param.name; });

// Intensities near 1e303: every trial's Monte-Carlo error of I(0) overflows. No trial gives a
// result, and none ends with infinities in a file or a status of 0.
TEST(EngineResults, NotFiniteAtEveryTrialEndWithTheirCause) {
    TempFolder folder;
    write_file(folder.file("data.dat"), sphere_rows({1e300}));
    const ProgramRun run = run_runvard(folder.path(), "-r 23 data.dat");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, 51), " error: the engine's results were not finite number") << run.err;
    EXPECT_NE(run.err.find(" trial runs: the data or Rg lie beyond the range of the computation\n Cannot define Dmax\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(file_exists(folder.file("data.out")));
}

}  // namespace
