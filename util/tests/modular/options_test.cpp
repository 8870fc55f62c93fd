#include "util/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/build_variant.hpp"
#include "util/text.hpp"
#include "../support/option_parsing.hpp"
#include "../support/stderr_line.hpp"

// The modular engine's build: options may also be written "/letter" or "/name".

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

TEST(SlashOptionsDeathTest, UnknownSlashWordsEndTheProgram) {
    const struct {
        std::vector<std::string> items;
        std::string line;
    } cases[] = {
        {{"/x"}, " getopt error: unknown option: /x"},
        {{"/data/file.dat"}, " getopt error: unknown option: /data/file.dat"},
        {{"//rg=1"}, " getopt error: unknown option: //rg"},
        {{"/"}, " getopt error: unknown option: /"},
        {{"/R", "1"}, " getopt error: unknown option: /R"},
        {{"d", "/r"}, " getopt error: option requires an argument: /r"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(parse(c.items, options, file_required), testing::ExitedWithCode(1), exact_line(c.line)) << c.line;
    }
}

}  // namespace
}  // namespace util
