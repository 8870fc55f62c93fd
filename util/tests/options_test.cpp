/*
 * Checks the command-line parser. set_command_line loads the items, and each getoptions call
 * returns the code of the next option or positional argument from the given tables. It leaves that
 * item's value in optarg, padded with blanks to optarg_length, and returns -1 once nothing is
 * left. The position held in optind, argind and argsonly carries over between calls until
 * reset_options or a new set_command_line. Errors end the program with status 1 and one line on
 * standard error, so death tests check them; die, toupper, getunit and command_line_item_refusal
 * are checked alongside.
 */
#include "util/options.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "util/channels.hpp"
#include "util/text.hpp"
#include "support/option_parsing.hpp"
#include "support/stderr_line.hpp"

namespace util {
namespace {

using testing_support::exact_line;
using testing_support::parse;
using testing_support::Returned;

// Keeps the first r02len(text) characters, so optarg's blank padding drops out of comparisons.
std::string significant(std::string_view text) { return std::string(text.substr(0, r02len(text))); }

// Calls getoptions until -1, so checks made only at the end of the items, such as a missing
// required argument, can end the program.
void parse_to_the_end(std::vector<std::string> items, std::span<const optdef> options,
                      std::span<const argdef> arguments) {
    set_command_line(std::move(items));
    while (getoptions(options, arguments) != -1) {
    }
}

// Each entry gives a long name, a letter, a value flag and the code returned. Flag 1 takes a value
// after "=" or else the next item, 0 takes none, and 2 takes one only after "=".
const std::vector<optdef> options{
    {"rg", 'r', 1, 7},
    {"help", 'h', 0, 10},
    {"out", 'o', 2, 11},
};
// Positional entries give a name, a required flag where 1 means required, and the code returned.
const std::vector<argdef> file_required{{"file", 1, 5}};
const std::vector<argdef> file_optional{{"file", 0, 5}};

TEST(GetOptions, ReturnsEachItemWithItsValue) {
    const struct {
        std::vector<std::string> items;
        std::vector<Returned> returned;
    } cases[] = {
        {{"-r", "2.5", "data.dat"}, {{7, "2.5"}, {5, "data.dat"}}},
        {{"--rg=2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        {{"-r=2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        {{"-rg", "2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        {{"--rg", "2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        {{"-rg=2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        // A required value is the next item, whatever it looks like.
        {{"-r", "-1", "d"}, {{7, "-1"}, {5, "d"}}},
        {{"-r", "--", "d"}, {{7, "--"}, {5, "d"}}},
        {{"-r", "-", "d"}, {{7, "-"}, {5, "d"}}},
        // The value after "=" is everything after the first "=".
        {{"--rg=", "d"}, {{7, ""}, {5, "d"}}},
        {{"--rg=a=b", "d"}, {{7, "a=b"}, {5, "d"}}},
        // An option without value ignores one given after "=".
        {{"--help=yes", "d"}, {{10, ""}, {5, "d"}}},
        {{"-h", "d"}, {{10, ""}, {5, "d"}}},
        // A value that may follow only after "=" never takes the next item.
        {{"--out=x.dat", "d"}, {{11, "x.dat"}, {5, "d"}}},
        {{"-o=x.dat", "d"}, {{11, "x.dat"}, {5, "d"}}},
        {{"--out", "d"}, {{11, ""}, {5, "d"}}},
        // Positional items and options mix in any order.
        {{"d", "-r", "1"}, {{5, "d"}, {7, "1"}}},
        {{"-"}, {{5, "-"}}},
        {{"--", "-r"}, {{5, "-r"}}},
        {{"--", "--"}, {{5, "--"}}},
        {{"d", "--"}, {{5, "d"}}},
        {{" -r"}, {{5, " -r"}}},
        // Outside the modular engine's build a "/" begins a path like any other.
        {{"/tmp/data.dat"}, {{5, "/tmp/data.dat"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.items, options, file_required), c.returned) << "first item: " << c.items.front();
    }
}

// With two entries of the same long name the first is matched, yet the second is still reached by
// its own letter.
TEST(GetOptions, FirstMatchingEntryWins) {
    const std::vector<optdef> twice{{"rg", 'r', 1, 7}, {"rg", 'g', 0, 8}};
    EXPECT_EQ(parse({"--rg=1"}, twice, file_optional), (std::vector<Returned>{{7, "1"}}));
    EXPECT_EQ(parse({"-g"}, twice, file_optional), (std::vector<Returned>{{8, ""}}));
}

TEST(GetOptions, EndsWithMinusOneWhenNoRequiredArgumentIsOwed) {
    EXPECT_EQ(parse({}, options, file_optional), std::vector<Returned>{});
    EXPECT_EQ(parse({"-h"}, options, file_optional), (std::vector<Returned>{{10, ""}}));
    EXPECT_EQ(parse({}, options, std::span<const argdef>{}), std::vector<Returned>{});
    // Only the next unfilled entry is checked.
    const std::vector<argdef> optional_then_required{{"in", 0, 1}, {"out", 1, 2}};
    EXPECT_EQ(parse({}, options, optional_then_required), std::vector<Returned>{});
    const std::vector<argdef> required_then_optional{{"in", 1, 1}, {"out", 0, 2}};
    EXPECT_EQ(parse({"a"}, options, required_then_optional), (std::vector<Returned>{{1, "a"}}));
    // A required flag other than 1 means optional.
    const std::vector<argdef> flag_two{{"in", 2, 1}};
    EXPECT_EQ(parse({}, options, flag_two), std::vector<Returned>{});
}

// Once the items are used up, further calls keep returning -1 and optarg is all blanks.
TEST(GetOptions, KeepsReturningMinusOneAtTheEnd) {
    set_command_line({"d"});
    EXPECT_EQ(getoptions(options, file_required), 5);
    EXPECT_EQ(getoptions(options, file_required), -1);
    EXPECT_EQ(getoptions(options, file_required), -1);
    EXPECT_EQ(optarg(), std::string(optarg_length, ' '));
}

// optind counts items from 1: "-r 2.5" uses two items and moves it to 3, then "--" and "-x" move
// it to 5. argind counts filled positional entries, and argsonly turns 1 after "--". reset_options
// restores the start but keeps the items, so "-r" is returned again.
TEST(GetOptions, StateMovesForwardItemByItem) {
    set_command_line({"-r", "2.5", "--", "-x"});
    EXPECT_EQ(optind(), 1);
    EXPECT_EQ(argind(), 0);
    EXPECT_EQ(argsonly(), 0);
    EXPECT_EQ(getoptions(options, file_required), 7);
    EXPECT_EQ(optind(), 3);
    EXPECT_EQ(argind(), 0);
    EXPECT_EQ(getoptions(options, file_required), 5);
    EXPECT_EQ(optind(), 5);
    EXPECT_EQ(argind(), 1);
    EXPECT_EQ(argsonly(), 1);
    EXPECT_EQ(significant(optarg()), "-x");
    EXPECT_EQ(getoptions(options, file_required), -1);
    EXPECT_EQ(optind(), 5);

    reset_options();
    EXPECT_EQ(optind(), 1);
    EXPECT_EQ(argind(), 0);
    EXPECT_EQ(argsonly(), 0);
    EXPECT_EQ(optarg(), std::string(optarg_length, ' '));
    EXPECT_EQ(getoptions(options, file_required), 7);
    EXPECT_EQ(significant(optarg()), "2.5");
}

// Items longer than optarg_length are cut to it, whether they are option values or positional
// arguments. A shorter item is padded with blanks as fixed_text pads it.
TEST(GetOptions, OptargIsBlankPaddedAndLongItemsAreCut) {
    const std::string long_item(300, 'a');
    set_command_line({"-r", long_item, long_item + "b"});
    EXPECT_EQ(getoptions(options, file_required), 7);
    EXPECT_EQ(optarg(), std::string(optarg_length, 'a'));
    EXPECT_EQ(getoptions(options, file_required), 5);
    EXPECT_EQ(optarg(), std::string(optarg_length, 'a'));

    set_command_line({"x"});
    EXPECT_EQ(getoptions(options, file_required), 5);
    EXPECT_EQ(optarg(), fixed_text("x", optarg_length));
}

// The refusal message counts 256 against 255, so optarg_length is 255 here, and it shows only the
// first 60 characters followed by "...". Items ending in a blank, tab, newline or NUL are refused,
// even a single blank. Leading blanks and the empty item pass.
TEST(CommandLineItems, ThoseThatWouldBeCutOrLoseTheirEndAreRefused) {
    EXPECT_EQ(command_line_item_refusal("", "prog"), std::nullopt);
    EXPECT_EQ(command_line_item_refusal("d.dat", "prog"), std::nullopt);
    EXPECT_EQ(command_line_item_refusal(" lead", "prog"), std::nullopt);
    EXPECT_EQ(command_line_item_refusal(std::string(optarg_length, 'a'), "prog"), std::nullopt);
    EXPECT_EQ(command_line_item_refusal(std::string(optarg_length + 1, 'a'), "prog"),
              "error: command-line item of 256 characters is longer than the 255 that prog takes: '" +
                  std::string(60, 'a') + "...'");
    for (const std::string& item : std::vector<std::string>{"x.dat ", "x.dat\t", "x.dat\n", " ", std::string("x\0", 2)}) {
        EXPECT_EQ(command_line_item_refusal(item, "prog"),
                  "error: command-line item ends with a blank or a control character: '" + item + "'");
    }
}

// This overload skips argv[0] and reads the items after it.
TEST(GetOptions, TakesTheCommandLineFromMainsArguments) {
    const char* const argv[] = {"prog", "-h", "data.dat"};
    set_command_line(3, argv);
    EXPECT_EQ(getoptions(options, file_required), 10);
    EXPECT_EQ(getoptions(options, file_required), 5);
    EXPECT_EQ(significant(optarg()), "data.dat");
    EXPECT_EQ(getoptions(options, file_required), -1);
}

// Each error line starts with a blank. An unknown option is named as written up to any "=", and a
// value flag of 3 is reported as an invalid specification.
TEST(GetOptionsDeathTest, EndsTheProgramWithTheErrorLine) {
    const std::vector<optdef> bad_flag{{"quiet", 'q', 3, 1}};
    const std::vector<optdef> no_letter{{"verbose", ' ', 0, 1}};
    const std::vector<optdef> no_long_name{{"", 'v', 0, 1}};
    const struct {
        std::vector<std::string> items;
        std::span<const optdef> options;
        std::span<const argdef> arguments;
        std::string line;
    } cases[] = {
        {{"-x"}, options, file_required, " getopt error: unknown option: -x"},
        {{"--x=1"}, options, file_required, " getopt error: unknown option: --x"},
        // Letters are neither grouped nor glued to their value, nor written with "--".
        {{"-rh"}, options, file_required, " getopt error: unknown option: -rh"},
        {{"-r5"}, options, file_required, " getopt error: unknown option: -r5"},
        {{"--r", "1"}, options, file_required, " getopt error: unknown option: --r"},
        // Case matters.
        {{"-R", "1"}, options, file_required, " getopt error: unknown option: -R"},
        {{"--RG=1"}, options, file_required, " getopt error: unknown option: --RG"},
        {{"-h"}, std::span<const optdef>{}, file_required, " getopt error: unknown option: -h"},
        {{"d", "-r"}, options, file_required, " getopt error: option requires an argument: -r"},
        {{"--rg"}, options, file_required, " getopt error: option requires an argument: --rg"},
        {{"a.dat", "b.dat"}, options, file_required, " getopt error: too many arguments"},
        {{"d"}, options, std::span<const argdef>{}, " getopt error: too many arguments"},
        {{"--", "-r"}, options, std::span<const argdef>{}, " getopt error: too many arguments"},
        {{}, options, file_required, " error: required argument missing FILE"},
        {{"-h"}, options, file_required, " error: required argument missing FILE"},
        {{"--"}, options, file_required, " error: required argument missing FILE"},
        {{"-q"}, bad_flag, file_required, " getopt error: invalid option specification"},
        // A blank letter or long name means none: it names nothing.
        {{"-=x"}, no_letter, file_required, " getopt error: unknown option: -"},
        {{"--=x"}, no_long_name, file_required, " getopt error: unknown option: --"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(parse_to_the_end(c.items, c.options, c.arguments), testing::ExitedWithCode(1), exact_line(c.line))
            << c.line;
    }
}

// The missing argument is named by the first required entry still unfilled, upper-cased.
TEST(GetOptionsDeathTest, NamesTheMissingArgumentInCapitals) {
    const std::vector<argdef> arguments{{"in", 1, 1}, {"out-file2", 1, 2}};
    EXPECT_EXIT(parse_to_the_end({"a"}, options, arguments), testing::ExitedWithCode(1),
                exact_line(" error: required argument missing OUT-FILE2"));
}

// A bad value flag is reported only when its option is used, so the table's other options still
// work.
TEST(GetOptions, LeavesAnInvalidFlagAloneUntilItsOptionIsMet) {
    const std::vector<optdef> table{{"help", 'h', 0, 10}, {"quiet", 'q', 3, 1}};
    EXPECT_EQ(parse({"-h", "d"}, table, file_required), (std::vector<Returned>{{10, ""}, {5, "d"}}));
}

// die drops trailing blanks, writes one line with a leading blank and exits with status 1.
TEST(Die, WritesOneListDirectedLineAndExitsWithOne) {
    EXPECT_EXIT(die("error: something failed   "), testing::ExitedWithCode(1), exact_line(" error: something failed"));
    EXPECT_EXIT(die(""), testing::ExitedWithCode(1), exact_line(" "));
}

// Only letters change; digits, signs, blanks and the empty string pass through as they are.
TEST(ToUpper, ChangesOnlyLetters) {
    EXPECT_EQ(toupper("file"), "FILE");
    EXPECT_EQ(toupper("a-b_c 1z  "), "A-B_C 1Z  ");
    EXPECT_EQ(toupper(""), "");
}

// getunit returns the lowest channel from 11 up that is not open, so once 11 is closed it is the
// answer again. Both channels are closed before the file is removed.
TEST(GetUnit, GivesTheFirstChannelFromElevenThatIsNotOpen) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "getunit_test.txt";
    EXPECT_EQ(getunit(), 11);
    ASSERT_EQ(open_channel(11, path.string(), OpenMode::write), 0);
    EXPECT_EQ(getunit(), 12);
    ASSERT_EQ(open_channel(12, path.string(), OpenMode::read), 0);
    EXPECT_EQ(getunit(), 13);
    close_channel(11);
    EXPECT_EQ(getunit(), 11);
    close_channel(12);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace util
