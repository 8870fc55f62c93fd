#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "outplot/run_scan.hpp"

namespace {

TEST(RunScan, FindsRunHeadersWhateverTheirSpacingAndCase) {
    const std::vector<std::string> lines{
        " banner",
        "      S          J EXP       ERROR       J REG       I REG",
        "  0.1  0.2",
        "\ts\tj exp error   j reg i reg   ",
        "S J EXP ERROR J REG",  // a header cut short is no run header
        "S J EXP ERROR J REG I REG X",
        "",
        "S J EXP ERROR J REG I REG"};
    EXPECT_EQ(outplot::find_run_headers(lines), (std::vector<int>{2, 4, 8}));
}

TEST(RunScan, NoHeaderInAnEmptyOrForeignFile) {
    EXPECT_TRUE(outplot::find_run_headers(std::vector<std::string>{}).empty());
    EXPECT_TRUE(outplot::find_run_headers(std::vector<std::string>{"hello", "R P(R) ERROR"}).empty());
}

struct RunCase {
    std::vector<std::string> options;
    int runs;
    int run;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    for (const std::string& option : c.options) *out << "/" << option << " ";
    *out << "of " << c.runs;
}

class RunChoice : public testing::TestWithParam<RunCase> {};

TEST_P(RunChoice, LastIntegerOptionInRangeElseTheLastRun) {
    EXPECT_EQ(outplot::run_from_options(GetParam().options, GetParam().runs), GetParam().run);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunChoice,
    testing::Values(RunCase{{}, 3, 3},                       // no options: the last run
                    RunCase{{"2"}, 3, 2},                    // a run number
                    RunCase{{"K", "2", "I"}, 3, 2},          // keywords passed over
                    RunCase{{"1", "2"}, 3, 2},               // the last number wins
                    RunCase{{"2", "X"}, 3, 2},               // not a number: passed over
                    RunCase{{"0"}, 3, 3},                    // zero: the last run
                    RunCase{{"99"}, 3, 3},                   // too large: the last run
                    RunCase{{"-2"}, 3, 3},                   // negative: the last run
                    RunCase{{"2.0"}, 3, 3},                  // real form: status 1, passed over
                    RunCase{{"101"}, 120, 101},              // more than 100 runs
                    RunCase{{"99999999999"}, 3, 3}));        // overflow: passed over

TEST(RunChoice, BoundedRun) {
    EXPECT_EQ(outplot::bounded_run(1, 4), 1);
    EXPECT_EQ(outplot::bounded_run(4, 4), 4);
    EXPECT_EQ(outplot::bounded_run(5, 4), 4);
    EXPECT_EQ(outplot::bounded_run(0, 4), 4);
    EXPECT_EQ(outplot::bounded_run(-1, 4), 4);
}

}  // namespace
