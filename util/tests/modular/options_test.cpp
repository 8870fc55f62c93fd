#include "util/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/build_variant.hpp"
#include "util/text.hpp"
#include "../support/option_parsing.hpp"
#include "../support/stderr_line.hpp"

// The modular engine's build: options may also be written "/letter" or "/name"; any other
// word beginning with "/" is an absolute path, so positional.

namespace util {
namespace {

using testing_support::exact_line;
using testing_support::parse;
using testing_support::Returned;

const std::vector<optdef> options{{"rg", 'r', 1, 7}, {"help", 'h', 0, 10}, {"out", 'o', 2, 11}};
const std::vector<argdef> file_required{{"FILE", 1, 5}};

TEST(ModularBuild, TakesSlashOptions) { EXPECT_TRUE(build_variant().slash_options); }

TEST(SlashOptions, MatchLikeTheDashForms) {
    const struct {
        std::vector<std::string> items;
        std::vector<Returned> returned;
    } cases[] = {
        {{"/r", "2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        {{"/rg", "2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        {{"/rg=2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        {{"/r=2.5", "d"}, {{7, "2.5"}, {5, "d"}}},
        {{"/r", "/x", "d"}, {{7, "/x"}, {5, "d"}}},
        {{"/h", "d"}, {{10, ""}, {5, "d"}}},
        {{"/help=yes", "d"}, {{10, ""}, {5, "d"}}},
        {{"/out=x.dat", "d"}, {{11, "x.dat"}, {5, "d"}}},
        {{"/out", "d"}, {{11, ""}, {5, "d"}}},
        // The dash forms still work.
        {{"-r", "1", "--rg=2", "d"}, {{7, "1"}, {7, "2"}, {5, "d"}}},
        // After "--" a path beginning with "/" is positional.
        {{"--", "/data/file.dat"}, {{5, "/data/file.dat"}}},
        {{"-"}, {{5, "-"}}},
        {{"data/file.dat"}, {{5, "data/file.dat"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.items, options, file_required), c.returned) << "first item: " << c.items.front();
    }
}

// Absolute Linux paths are files: a word beginning with "/" is an option only when its name part
// (before an "=") names one of the table's options.
TEST(SlashOptions, AbsolutePathsArePositionalArgumentsOrValues) {
    const std::vector<optdef> with_output{{"rg", 'r', 1, 7}, {"output", 'o', 1, 10}};
    const struct {
        std::vector<std::string> items;
        std::vector<Returned> returned;
    } cases[] = {
        {{"/data/x.dat"}, {{5, "/data/x.dat"}}},
        {{"-r", "2", "/data/x.dat", "-o", "/tmp/out"}, {{7, "2"}, {5, "/data/x.dat"}, {10, "/tmp/out"}}},
        {{"/data/x.dat", "/r", "2", "/o", "/tmp/out"}, {{5, "/data/x.dat"}, {7, "2"}, {10, "/tmp/out"}}},
        {{"--output=/tmp/out", "/tmp/x.dat"}, {{10, "/tmp/out"}, {5, "/tmp/x.dat"}}},
        {{"/output=/tmp/out", "/tmp/x.dat"}, {{10, "/tmp/out"}, {5, "/tmp/x.dat"}}},
        {{"--output", "/output", "/tmp/x.dat"}, {{10, "/output"}, {5, "/tmp/x.dat"}}},
        {{"-r", "/tmp", "d"}, {{7, "/tmp"}, {5, "d"}}},
        // Words that name no option, however much they look like one.
        {{"/x"}, {{5, "/x"}}},
        {{"/"}, {{5, "/"}}},
        {{"//rg=1"}, {{5, "//rg=1"}}},
        {{"/R"}, {{5, "/R"}}},
        {{"/rgx=1"}, {{5, "/rgx=1"}}},
        {{"/tmp/a=b.dat"}, {{5, "/tmp/a=b.dat"}}},
        {{"/r/x.dat"}, {{5, "/r/x.dat"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.items, with_output, file_required), c.returned) << "first item: " << c.items.front();
    }
}

TEST(SlashOptionsDeathTest, UnknownSlashWordsEndTheProgram) {
    const struct {
        std::vector<std::string> items;
        std::string line;
    } cases[] = {
        {{"d", "/r"}, " getopt error: option requires an argument: /r"},
        // A path is positional, so a second one is one argument too many.
        {{"/data/a.dat", "/data/b.dat"}, " getopt error: too many arguments"},
        // The dash forms of unknown names stay errors.
        {{"-x", "/data/a.dat"}, " getopt error: unknown option: -x"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(parse(c.items, options, file_required), testing::ExitedWithCode(1), exact_line(c.line)) << c.line;
    }
}

}  // namespace
}  // namespace util
