/*
 * Checks how scan_arguments turns arguments into an action, data files, an output name, a format
 * and numeric settings. It also checks how read_integer and read_real take the decimal start of a
 * text, and the order in which settings_fault reports bad limits. Long options match in any case
 * and short options match exactly. Anything unmatched becomes a data file.
 */
#include "tolmar/command_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using tolmar::CommandLine;
using tolmar::scan_arguments;
using Action = CommandLine::Action;

// Each case gives its arguments and the exact action, data files, output name and format expected
// from them.
struct ScanCase {
    std::string name;
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> data_files;
    std::string output_name;
    std::string format_name;
};

// This lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class TolmarScanArguments : public ::testing::TestWithParam<ScanCase> {};

// An empty expected output or format name means the option was never taken.
TEST_P(TolmarScanArguments, MatchesOptionsAndCollectsDataFiles) {
    const ScanCase& c = GetParam();
    const CommandLine line = scan_arguments(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.data_files, c.data_files);
    EXPECT_EQ(line.output_name, c.output_name);
    EXPECT_EQ(line.format_name, c.format_name);
}

// The cases cover several rules. A help or version option stops the scan, so later data files are
// dropped and the first such option wins. An option missing its value is kept as a data file. The
// following argument is taken verbatim as the value, even "-h" or "--help". A later value replaces
// an earlier one. A prefix such as "--out" is no option.
INSTANTIATE_TEST_SUITE_P(
    Cases, TolmarScanArguments,
    ::testing::Values(
        ScanCase{"OnlyDataFiles", {"a.dat", "b.dat"}, Action::run, {"a.dat", "b.dat"}, "", ""},
        ScanCase{"MixedOrder", {"a.dat", "-o", "out.csv", "b.dat", "-f", "ssv"}, Action::run, {"a.dat", "b.dat"},
                 "out.csv", "ssv"},
        ScanCase{"LongOptionsInAnyCase", {"--OutPut", "r", "--FORMAT", "csv"}, Action::run, {}, "r", "csv"},
        ScanCase{"ShortOptionsExactly", {"-O", "r", "-F", "csv"}, Action::run, {"-O", "r", "-F", "csv"}, "", ""},
        ScanCase{"CapitalHIsADataFile", {"-H"}, Action::run, {"-H"}, "", ""},
        ScanCase{"CapitalVIsADataFile", {"-V"}, Action::run, {"-V"}, "", ""},
        ScanCase{"HelpInCapitals", {"--HELP"}, Action::help, {}, "", ""},
        ScanCase{"VersionInMixedCase", {"--Version"}, Action::version, {}, "", ""},
        ScanCase{"HelpAfterADataFile", {"a.dat", "-h", "b.dat"}, Action::help, {"a.dat"}, "", ""},
        ScanCase{"VersionBeforeHelp", {"-v", "-h"}, Action::version, {}, "", ""},
        ScanCase{"OutputNamedDashH", {"-o", "-h"}, Action::run, {}, "-h", ""},
        ScanCase{"OutputAsTheLastArgument", {"a.dat", "-o"}, Action::run, {"a.dat", "-o"}, "", ""},
        ScanCase{"FormatAsTheLastArgument", {"--format"}, Action::run, {"--format"}, "", ""},
        ScanCase{"ValueOptionAsTheLastArgument", {"--sminrg"}, Action::run, {"--sminrg"}, "", ""},
        ScanCase{"LaterValueReplaces", {"-o", "a", "--output", "b"}, Action::run, {}, "b", ""},
        ScanCase{"ValueLooksLikeAnOption", {"-f", "--help"}, Action::run, {}, "", "--help"},
        ScanCase{"PrefixOfAnOption", {"--out", "x"}, Action::run, {"--out", "x"}, "", ""}),
    [](const auto& info) { return info.param.name; });

// The numbers keep only their decimal start ("12abc" gives 12, "0.75x" gives 0.75), and "--SMAXRG"
// replaces the earlier "--smaxrg".
TEST(TolmarScanArguments, ReadsTheNumericOptions) {
    const CommandLine line =
        scan_arguments({"--MinInterval", "12abc", "--smaxrg", "1.5", "--SMAXRG", "2.25", "--sminrg", "0.75x"});
    EXPECT_EQ(line.settings.min_interval, 12);
    EXPECT_EQ(line.settings.smaxrg_limit, 2.25);
    EXPECT_EQ(line.settings.sminrg_limit, 0.75);
    EXPECT_TRUE(line.data_files.empty());
}

// These are the values used when no option sets them.
TEST(TolmarScanArguments, DefaultsWithoutOptions) {
    const CommandLine line = scan_arguments({"a.dat"});
    EXPECT_EQ(line.settings.min_interval, 10);
    EXPECT_EQ(line.settings.smaxrg_limit, 1.304999);
    EXPECT_EQ(line.settings.sminrg_limit, 1.0);
}

TEST(TolmarReadInteger, ReadsTheDecimalStart) {
    // Leading spaces and a sign are accepted and reading stops at the first non-digit, so hex
    // gives 0. Values past the 32-bit range clamp to its ends.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"12", 12},  {"  7", 7},  {"+5", 5},   {"-3", -3},         {"12abc", 12},
        {"abc", 0},  {"", 0},     {"1.9", 1},  {"0x10", 0},        {"2147483647", 2147483647},
        {"99999999999999999999999", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999", std::numeric_limits<std::int32_t>::min()}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(tolmar::read_integer(text), expected) << text;
}

TEST(TolmarReadReal, ReadsTheDecimalStart) {
    const double infinity = std::numeric_limits<double>::infinity();
    // Only decimal forms are read: "nan", "inf" and hex give 0 and an incomplete exponent is
    // ignored. Overflow gives ±infinity.
    const std::vector<std::pair<std::string, double>> cases = {
        {"1.5", 1.5}, {".5", 0.5},   {"5.", 5.0},     {"1e-1", 0.1}, {"-.5e1", -5.0}, {" 3", 3.0},
        {"1e", 1.0},  {"1e+", 1.0},  {"2.5x", 2.5},   {"abc", 0.0},  {"", 0.0},       {".", 0.0},
        {"+", 0.0},   {"nan", 0.0},  {"inf", 0.0},    {"0x10", 0.0}, {"-0.5", -0.5},  {"1e999", infinity},
        {"-1e999", -infinity}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(tolmar::read_real(text), expected) << text;
}

struct FaultCase {
    std::int32_t min_interval;
    double smaxrg;
    double sminrg;
    // This is the text settings_fault is expected to return.
    const char* message;  // null: no fault
};

TEST(TolmarSettingsFault, ChecksTheLimitsInOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const char* interval = "invalid minimum Guinier interval length.";
    const char* smaxrg = "smaxrg must be a positive number.";
    const char* sminrg = "sminrg must be a positive number.";
    // Only the first failing limit is reported: {-4, 0, 0} names the interval, not smaxrg. An
    // interval of 2 passes and 1 fails, and NaN counts as not positive.
    const std::vector<FaultCase> cases = {
        {10, 1.3, 1.0, nullptr}, {2, 1e-9, 1e-9, nullptr}, {1, 1.3, 1.0, interval}, {0, 1.3, 1.0, interval},
        {-4, 0.0, 0.0, interval}, {2, 0.0, 0.0, smaxrg},   {2, -1.0, 1.0, smaxrg},  {2, nan, 1.0, smaxrg},
        {2, 1.3, 0.0, sminrg},   {2, 1.3, -2.0, sminrg},  {2, 1.3, nan, sminrg}};
    for (const FaultCase& c : cases) {
        // The fault comes back as a null pointer or a message compared by content.
        const char* fault = tolmar::settings_fault({c.min_interval, c.smaxrg, c.sminrg});
        if (c.message == nullptr)
            EXPECT_EQ(fault, nullptr);
        else
            EXPECT_STREQ(fault, c.message) << c.min_interval << " " << c.smaxrg << " " << c.sminrg;
    }
}

}  // namespace
