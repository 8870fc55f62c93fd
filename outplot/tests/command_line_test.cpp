/*
 * Tests the command-line layer. set_raw_arguments replaces the stored arguments. S_GETCL then
 * rebuilds one line from them, S_NARGS and S_GETARG give the split words, and S_RAWNARGS and
 * S_RAWARG give the raw arguments. The parameterised cases check rebuilding and splitting across
 * quotes, commas and "=", and the status codes for out-of-range, empty and cut results. The
 * arguments are shared state, so each test sets its own before any call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outplot/command_line.hpp"
#include "test_support/case_text.hpp"

namespace outplot {
namespace {

// Results are fixed-width and padded with blanks. Comparing trimmed texts ignores that padding,
// and an all-blank text becomes empty.
std::string trimmed(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// One case: the raw arguments including the program name, the expected rebuilt line, and the
// expected words in order.
struct CommandLineCase {
    std::vector<std::string> raw;  // [0] the program name
    std::string line;              // rebuilt line
    std::vector<std::string> words;
};

// GoogleTest calls PrintTo to show a parameter, so a failing case is shown by its quoted raw
// arguments.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << test_support::quoted(c.raw); }

// The arguments after the program name, two underscores between them.
std::string arguments_name(const testing::TestParamInfo<CommandLineCase>& info) {
    const std::vector<std::string>& raw = info.param.raw;
    if (raw.size() < 2) return "no_arguments";
    std::string name = test_support::as_name(raw[1]);
    for (std::size_t i = 2; i < raw.size(); ++i) name += "__" + test_support::as_name(raw[i]);
    return name;
}

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, RebuildsAndSplits) {
    const CommandLineCase& c = GetParam();
    set_raw_arguments(c.raw);
    std::string line(1024, ' ');
    // S_GETCL returns the full length of the rebuilt line; for example, "lyz.out /2,/K" gives 13.
    EXPECT_EQ(S_GETCL(line), static_cast<int>(c.line.size()));
    EXPECT_EQ(trimmed(line), trimmed(c.line));
    ASSERT_EQ(S_NARGS(), static_cast<int>(c.words.size()));
    for (std::size_t i = 0; i < c.words.size(); ++i) {
        EXPECT_EQ(trimmed(S_GETARG(static_cast<int>(i) + 1)), c.words[i]) << "word " << i + 1;
    }
    // One index past the last word gives a blank result.
    EXPECT_EQ(trimmed(S_GETARG(static_cast<int>(c.words.size()) + 1)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        CommandLineCase{{"outplot"}, "", {}},
        CommandLineCase{{"outplot", "lyz.out", "/2,/K"}, "lyz.out /2,/K", {"lyz.out", "/2", "/K"}},
        CommandLineCase{{"outplot", "my data.out", "/I"}, "'my data.out' /I", {"my data.out", "/I"}},
        CommandLineCase{{"outplot", "", "x"}, " '' x", {"", "x"}},
        CommandLineCase{{"outplot", "  lyz.out  "}, "lyz.out", {"lyz.out"}},
        // Enclosing double quotes are dropped from a raw argument.
        CommandLineCase{{"outplot", "\"lyz.out\""}, "lyz.out", {"lyz.out"}},
        // An argument with a blank loses enclosing and trailing commas before it is quoted.
        CommandLineCase{{"outplot", ",a b,,"}, "'a b'", {"a b"}},
        CommandLineCase{{"outplot", "\"a b\","}, "'a b'", {"a b"}},
        // "=" links its neighbours, double quotes enclose a word.
        CommandLineCase{{"outplot", "x", "=", "y", "\"p q\"z"}, "x = y '\"p q\"z'", {"x=y", "\"p q\"z"}},
        CommandLineCase{{"outplot", "\"p,q\"", "'r,s'"}, "p,q 'r,s'", {"p", "q", "r,s"}}),
    arguments_name);

TEST(CommandLine, CutsTheLineToTheText) {
    set_raw_arguments({"outplot", "lyz.out", "/K"});
    std::string line(5, ' ');
    // The return value is the full length, 10 for "lyz.out /K", while the text is cut to the 5
    // characters it has room for.
    EXPECT_EQ(S_GETCL(line), 10);
    EXPECT_EQ(line, "lyz.o");
}

TEST(CommandLine, ProgramNameIsWordZero) {
    set_raw_arguments({"\"/usr/bin/outplot\"", "a"});
    EXPECT_EQ(trimmed(S_GETARG(0)), "/usr/bin/outplot");
    std::string name(4, ' ');
    int status = 99;
    // The raw program name loses its quotes, and cutting it to 4 characters still leaves status 0.
    S_RAWARG(name, 0, status);
    EXPECT_EQ(name, "/usr");
    EXPECT_EQ(status, 0);
}

TEST(CommandLine, TakesMainsArguments) {
    const char* const argv[] = {"outplot", "lyz.out", "-p"};
    set_raw_arguments(3, argv);
    // The counts exclude the program name: three entries in argv give 2.
    EXPECT_EQ(S_RAWNARGS(), 2);
    EXPECT_EQ(S_NARGS(), 2);
    EXPECT_EQ(trimmed(S_GETARG(2)), "-p");
}

// One status case: the width of the result text, the argument index, the expected trimmed text and
// the expected status.
struct ArgumentStatusCase {
    std::size_t length;
    int i;
    std::string text;
    int status;
};

void PrintTo(const ArgumentStatusCase& c, std::ostream* out) {
    *out << "argument " << c.i << " into " << c.length << " characters";
}

std::string length_and_argument(const testing::TestParamInfo<ArgumentStatusCase>& info) {
    return "length_" + test_support::as_name(info.param.length) + "_argument_" + test_support::as_name(info.param.i);
}

class ArgumentStatus : public testing::TestWithParam<ArgumentStatusCase> {};

TEST_P(ArgumentStatus, ReportsRangeAndEmptiness) {
    const ArgumentStatusCase& c = GetParam();
    set_raw_arguments({"outplot", "", "lyz.out", "/K"});
    std::string text(c.length, 'x');
    int status = 99;
    S_GETARG_STATUS(text, c.i, status);
    EXPECT_EQ(trimmed(text), c.text);
    EXPECT_EQ(status, c.status);
}

// Status 1 marks an empty argument, -1 an index out of range (4 or -1), -2 a zero-width result,
// and 0 any other case. A result cut to "lyz" is still 0, and index 0 gives the program name.
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentStatus,
                         testing::Values(ArgumentStatusCase{8, 1, "", 1}, ArgumentStatusCase{8, 2, "lyz.out", 0},
                                         ArgumentStatusCase{3, 2, "lyz", 0}, ArgumentStatusCase{8, 3, "/K", 0},
                                         ArgumentStatusCase{8, 4, "", -1}, ArgumentStatusCase{8, -1, "", -1},
                                         ArgumentStatusCase{0, 2, "", -2}, ArgumentStatusCase{8, 0, "outplot", 0}),
                         length_and_argument);

class RawArgumentStatus : public testing::TestWithParam<ArgumentStatusCase> {};

TEST_P(RawArgumentStatus, ReportsRangeAndEmptiness) {
    const ArgumentStatusCase& c = GetParam();
    // "  \"\"  " counts as empty, " my data.out" loses its leading blank, and "\"a\"" loses its
    // quotes.
    set_raw_arguments({"outplot", "  \"\"  ", " my data.out", "\"a\""});
    std::string text(c.length, 'x');
    int status = 99;
    S_RAWARG(text, c.i, status);
    EXPECT_EQ(trimmed(text), c.text);
    EXPECT_EQ(status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, RawArgumentStatus,
                         testing::Values(ArgumentStatusCase{8, 1, "", 1}, ArgumentStatusCase{16, 2, "my data.out", 0},
                                         ArgumentStatusCase{8, 3, "a", 0}, ArgumentStatusCase{8, 4, "", -1},
                                         ArgumentStatusCase{8, -1, "", -1}, ArgumentStatusCase{0, 1, "", -2}),
                         length_and_argument);

TEST(CommandLine, WithoutArgumentsHandedOver) {
    // With nothing handed over there is not even a program name, so index 0 is blank as well.
    set_raw_arguments(std::vector<std::string>{});
    EXPECT_EQ(S_RAWNARGS(), 0);
    EXPECT_EQ(S_NARGS(), 0);
    EXPECT_EQ(trimmed(S_GETARG(0)), "");
    EXPECT_EQ(trimmed(S_GETARG(1)), "");
}

}  // namespace
}  // namespace outplot
