#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "outplot/outplot_flags.hpp"

namespace {

// The expected switches for one list of option words, given here without their leading slash.
struct FlagCase {
    std::vector<std::string> options;
    bool intensities;
    bool distribution;
    bool keep;
};

// Prints each option with a leading slash, so a failing case reads like the typed command.
void PrintTo(const FlagCase& c, std::ostream* out) {
    for (const std::string& option : c.options) *out << "/" << option << " ";
}

class PlotFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(PlotFlags, FromTheOptionLetters) {
    const outplot::PlotFlags flags = outplot::plot_flags(GetParam().options);
    EXPECT_EQ(flags.intensities, GetParam().intensities);
    EXPECT_EQ(flags.distribution, GetParam().distribution);
    EXPECT_EQ(flags.keep, GetParam().keep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotFlags,
    testing::Values(FlagCase{{}, true, true, false},                 // no options: both plots
                    FlagCase{{"K"}, true, true, true},               // keep alone: both plots
                    FlagCase{{"2", "K", "I"}, true, false, true},    // lyz.out /2 /K /I
                    FlagCase{{"P"}, false, true, false},
                    FlagCase{{"D"}, false, true, false},
                    FlagCase{{"I", "D"}, true, true, false},
                    FlagCase{{"PX"}, true, true, false},             // more than one letter: nothing
                    FlagCase{{"", "KK", "7"}, true, true, false},    // nothing that matches
                    // a ninth option counts
                    FlagCase{{"1", "2", "3", "4", "5", "6", "7", "8", "K"}, true, true, true}));

}  // namespace
