/*
 * Covers the fixed layout of the expert-parameter file: a names row, then weight, sigma and ideal
 * rows, each made of a ten-character label field followed by six ten-character fields. The plain
 * tests write to or read from a scratch file through side_file_channel. The dialogue tests run the
 * EXPERT question and the end-of-program save in death-test children whose standard input holds
 * the answers. Each compares the child's whole console text, then checks the files left in the
 * scratch directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "expert_parameters.hpp"
#include "support/console.hpp"
#include "support/loaded_table.hpp"
#include "unwritable_file.hpp"
#include "util/channels.hpp"

// The expert-parameter file: its exact layout, reading it back, the EXPERT question of a job
// and the save at the end of the program.

namespace vard {
namespace {

using testing_support::invalid_line;
using testing_support::scratch_path;
using testing_support::write_file;
using testing_support::LoadedTableTest;

// The exact text write_expert_file gives for a default ExpertParameters: every field is ten
// characters wide, with names right-aligned and values at three decimals. It also serves as a
// readable file in the dialogue tests and as the expected content of a save.
const std::string builtin_file =
    " Parameter    DISCRP    OSCILL    STABIL    SYSDEV    POSITV    VALCEN\n"
    " Weight        1.000     3.000     3.000     3.000     1.000     1.000\n"
    " Sigma         0.300     0.600     0.120     0.120     0.120     0.120\n"
    " Ideal         0.700     1.100     0.000     1.000     1.000     0.950\n";

// Delegates to the static LoadedTableTest::read_file, so tests that do not use that fixture can
// still read a file back.
std::string read_back(const std::string& path) { return LoadedTableTest::read_file(path); }

// Reads `content` as an expert file into parameters that start from the built-in values.
int read_text(const std::string& content, ExpertParameters& expert) {
    const std::string path = scratch_path("expert");
    write_file(path, content);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in a function
    // returning void, and this one returns the read status.
    EXPECT_EQ(util::open_channel(side_file_channel, path, util::OpenMode::read), 0);
    // Returns 0 only when the whole file was read; RowsReadBeforeAFailureStay shows that any
    // earlier rows stay replaced on failure.
    const int status = read_expert_file(side_file_channel, expert);
    util::close_channel(side_file_channel);
    return status;
}

// Writing the defaults must reproduce builtin_file byte for byte, which pins down the layout that
// the reader parses.
TEST(ExpertFileTest, WritesTheBuiltInParameters) {
    const std::string path = scratch_path("expert");
    ASSERT_EQ(util::open_channel(side_file_channel, path, util::OpenMode::write), 0);
    EXPECT_EQ(write_expert_file(side_file_channel, ExpertParameters{}), 0);
    util::close_channel(side_file_channel);
    EXPECT_EQ(read_back(path), builtin_file);
}

TEST(ExpertFileTest, ReadsWhatItWrote) {
    // The changed values have at most three decimals, which the three-decimal fields hold exactly,
    // so the round trip can compare with EXPECT_EQ.
    ExpertParameters changed;
    changed.names[1] = "SMOOTH";
    changed.vardexp.weight = {2, 0.5, 0, 1.25, 7, 99.999};
    changed.vardexp.sigma[5] = 0.05;
    changed.vardexp.ideal[0] = 0.875;
    const std::string path = scratch_path("expert");
    ASSERT_EQ(util::open_channel(side_file_channel, path, util::OpenMode::write), 0);
    ASSERT_EQ(write_expert_file(side_file_channel, changed), 0);
    util::close_channel(side_file_channel);

    ExpertParameters read;
    EXPECT_EQ(read_text(read_back(path), read), 0);
    EXPECT_EQ(read.names, changed.names);
    EXPECT_EQ(read.vardexp.weight, changed.vardexp.weight);
    EXPECT_EQ(read.vardexp.sigma, changed.vardexp.sigma);
    EXPECT_EQ(read.vardexp.ideal, changed.vardexp.ideal);
}

// A record of ten-character fields.
std::string fields(std::initializer_list<std::string> texts) {
    std::string line;
    // Right-justifies each text in its own field; for example "2.5" gets seven leading blanks.
    for (const std::string& text : texts) line += std::string(10 - text.size(), ' ') + text;
    return line + "\n";
}

TEST(ExpertFileTest, LabelsIgnoredNamesFromTheRightAndImpliedDecimals) {
    ExpertParameters expert;
    const std::string text = fields({"anything  ", "ABCDEFGHIJ", "DISCR ", "ABC       ", "STABIL", "SYSDEV", "POSITV"}) +
                             fields({"xxxxxxxxxx", "1000", "2.5", "3", "4", "5", "6"}) +
                             fields({"", ".25", ".50", ".75", "1.00", "1.25", "1.50"}) +
                             fields({"", "-1.0e0", "", "0.1", "0.2", "0.3", "0.4"});
    // A record's first field is a label and is skipped whatever it holds, even "xxxxxxxxxx". A
    // name is the last six characters of its field, so "ABCDEFGHIJ" gives "EFGHIJ".
    ASSERT_EQ(read_text(text, expert), 0);
    // A short name at the left of its field leaves blanks at the right.
    EXPECT_EQ(expert.names, (numerics::CriterionNames{"EFGHIJ", "DISCR ", "      ", "STABIL", "SYSDEV", "POSITV"}));
    // A field without a decimal point has three implied decimals; a blank field is 0.
    EXPECT_EQ(expert.vardexp.weight, (numerics::CriteriaRow{1.0, 2.5, 0.003, 0.004, 0.005, 0.006}));
    // A field of the form ".25" with no digit before the point still reads as 0.25.
    EXPECT_EQ(expert.vardexp.sigma, (numerics::CriteriaRow{0.25, 0.5, 0.75, 1.0, 1.25, 1.5}));
    // "-1.0e0" shows that an exponent is accepted; the blank second field gives 0.
    EXPECT_EQ(expert.vardexp.ideal, (numerics::CriteriaRow{-1.0, 0.0, 0.1, 0.2, 0.3, 0.4}));
}

// Every case fails, and rows_replaced counts the leading rows that took the file's values. A row
// with one bad field (x.000, NaN, Inf) keeps all six of its built-in values, and a file that ends
// before the Ideal row fails too.
TEST(ExpertFileTest, RowsReadBeforeAFailureStay) {
    const ExpertParameters builtin;
    const std::string names = " Parameter         A         B         C         D         E         F\n";
    const std::string weights = " Weight        2.000     2.000     2.000     2.000     2.000     2.000\n";
    const std::string sigmas = " Sigma         0.500     0.500     0.500     0.500     0.500     0.500\n";
    const struct {
        const char* name;
        std::string text;
        int rows_replaced;
    } cases[] = {
        {"empty file", "", 0},
        {"names only", names, 1},
        {"three records", names + weights + sigmas, 3},
        {"weight not a number", names + " Weight        2.000     x.000     2.000     2.000     2.000     2.000\n", 1},
        {"sigma that is no number", names + weights + " Sigma           NaN     0.500     0.500     0.500     0.500     0.500\n", 2},
        {"infinite ideal", names + weights + sigmas + " Ideal           Inf     0.500     0.500     0.500     0.500     0.500\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpertParameters expert;
        EXPECT_NE(read_text(c.text, expert), 0);
        // The field "         A" gives the name "     A", its last six characters.
        EXPECT_EQ(expert.names[0] == "     A", c.rows_replaced >= 1);
        EXPECT_EQ(expert.vardexp.weight[0] == 2.0, c.rows_replaced >= 2);
        EXPECT_EQ(expert.vardexp.sigma[0] == 0.5, c.rows_replaced >= 3);
        // No case reaches a valid Ideal row, so the ideal values always stay built-in.
        EXPECT_EQ(expert.vardexp.ideal, builtin.vardexp.ideal);
    }
}

// The EXPERT question and the save at the end, played in children with answers on standard input.
class ExpertDialogueDeathTest : public testing::Test {
protected:
    std::string directory_ = testing_support::make_directory("cwd");

    // Runs `body` in a child whose keyword table is loaded without a configuration file.
    template <typename Body>
    void expect_console(const std::string& answers, Body body, const std::string& console) {
        // The child must end with status 0, and its console must equal not_found_line followed by
        // the expected text. The std::exit(0) matters, because a death-test statement that returns
        // normally counts as a failure.
        EXPECT_EXIT(
            {
                testing_support::start_engine(directory_, answers);
                tabini(8, "UNIXGNU");
                body();
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(testing_support::not_found_line + console));
    }
};

const std::string expert_description = " File containing expert parameters    ";
// The first prompt shows "none" as the default.
const std::string expert_prompt = expert_description + " [ none        ] : ";
// On asking again, the bracketed default is replaced by seventeen blanks, the width of " [ none
// ] ".
const std::string expert_bare = expert_description + std::string(17, ' ') + ": ";

void print_first_weight_and_name(const ExpertParameters& expert) {
    // std::to_string prints six decimals, so the built-in weight shows as 1.000000; this line
    // tells whether the file's values were taken.
    testing_support::print(std::to_string(expert.vardexp.weight[0]) + " " + expert.names[0] + "\n");
}

TEST_F(ExpertDialogueDeathTest, NoneAndBlankKeepTheParameters) {
    // Each of these answers ends the question after one prompt and leaves the built-in parameters;
    // the last one starts with a blank.
    for (const std::string answer : {"\n", "none\n", "nonexistent.dat\n", " other.dat\n"}) {
        SCOPED_TRACE(answer);
        expect_console(
            answer,
            [] {
                ExpertParameters expert;
                ask_expert_file(expert, "vard.out");
                print_first_weight_and_name(expert);
            },
            expert_prompt + "1.000000 DISCRP\n");
    }
}

TEST_F(ExpertDialogueDeathTest, UnusableFilesAreAskedForAgain) {
    // Lacks the Ideal row, so the read fails after three rows and the answer is refused.
    write_file(directory_ + "three.exp", builtin_file.substr(0, builtin_file.rfind(" Ideal")));
    std::string good = builtin_file;
    // The first "1.000" in the text is the DISCRP weight, so 4.500000 in the console shows that
    // good.exp was taken.
    good.replace(good.find("1.000"), 5, "4.500");
    write_file(directory_ + "good.exp", good);
    expect_console(
        "missing.exp\nthree.exp\ngood.exp\n",
        [] {
            ExpertParameters expert;
            ask_expert_file(expert, "vard.out");
            print_first_weight_and_name(expert);
        },
        expert_prompt + invalid_line("EXPERT") + expert_bare + invalid_line("EXPERT") + expert_bare +
            "4.500000 DISCRP\n");
}

TEST_F(ExpertDialogueDeathTest, SaveOnlyAfterAChange) {
    const std::string prompt = " File name to save expert parameters           [none] : ";
    expect_console(
        "saved.exp\n",
        [] {
            ExpertParameters expert;
            // With changed false, nothing is asked.
            save_expert_parameters(expert, "", {}, {});
            testing_support::print("unchanged: no question\n");
            expert.changed = true;
            // Now the question is asked, the defaults are saved, and the flag is cleared.
            save_expert_parameters(expert, "", {}, {});
            testing_support::print(expert.changed ? "flag kept\n" : "flag cleared\n");
        },
        "unchanged: no question\n" + prompt + "flag cleared\n");
    // The saved parameters are the defaults, so the file must match builtin_file.
    EXPECT_EQ(read_back(directory_ + "saved.exp"), builtin_file);
}

TEST_F(ExpertDialogueDeathTest, BlankAnswerSavesNothingAndAFileThatCannotBeWrittenIsAskedForAgain) {
    const std::string prompt = " File name to save expert parameters           [none] : ";
    const std::string unwritable = "no/such/folder/x.exp";
    expect_console(
        " saved.exp\n" + unwritable + "\n\n",
        [] {
            // The first call's answer begins with a blank and, like an empty line, saves nothing.
            // The second call refuses the unwritable path with its cause, asks again, and takes
            // the empty line.
            for (int k = 0; k < 2; ++k) {
                ExpertParameters expert;
                expert.changed = true;
                save_expert_parameters(expert, "", {}, {});
            }
        },
        prompt + prompt + " " + unwritable_file_cause("expert", unwritable) + "\n" + prompt);
    // Neither call wrote content to saved.exp.
    EXPECT_EQ(read_back(directory_ + "saved.exp"), "");
}

TEST_F(ExpertDialogueDeathTest, BlanksBeforeTheRestOfALongNameDoNotHideIt) {
    const std::string prompt = " File name to save expert parameters           [none] : ";
    write_file(directory_ + "kept.exp", "kept\n");
    // Cut to 255 characters, the first answer would name kept.exp.
    expect_console(
        "kept.exp" + std::string(300, ' ') + "x\nsaved.exp\n",
        [] {
            ExpertParameters expert;
            expert.changed = true;
            // The answer is over 255 characters, so it is refused as a whole rather than cut, and
            // kept.exp is left alone.
            save_expert_parameters(expert, "vard.out", {}, {});
        },
        prompt + "  Answer longer than 255 characters: not taken, please repeat\n" + prompt);
    EXPECT_EQ(read_back(directory_ + "kept.exp"), "kept\n");
    // The second answer is taken, and the file starts with the names row.
    EXPECT_TRUE(read_back(directory_ + "saved.exp").starts_with(" Parameter")) << read_back(directory_ + "saved.exp");
}

TEST_F(ExpertDialogueDeathTest, FilesTheJobsWroteAreAskedForAgainAndALinkIsReplaced) {
    const std::string prompt = " File name to save expert parameters           [none] : ";
    write_file(directory_ + "kern.bin", "a kernel\n");
    write_file(directory_ + "target.exp", "kept\n");
    // saved.exp is a link to target.exp; the save must replace the link and leave target.exp
    // unchanged.
    std::filesystem::create_symlink("target.exp", directory_ + "saved.exp");
    expect_console(
        "kern.bin\nsaved.exp\n",
        [] {
            ExpertParameters expert;
            expert.changed = true;
            // The fourth argument lists the files the jobs wrote; answering with one of them,
            // kern.bin, is refused.
            save_expert_parameters(expert, "vard.out", {}, {"vard.out", "kern.bin"});
        },
        prompt + " The expert file must not be a file that the jobs wrote!\n" + prompt);
    EXPECT_EQ(read_back(directory_ + "kern.bin"), "a kernel\n");
    // The link at the name is replaced by the file, not written through.
    EXPECT_FALSE(std::filesystem::is_symlink(directory_ + "saved.exp"));
    EXPECT_EQ(read_back(directory_ + "saved.exp"), builtin_file);
    EXPECT_EQ(read_back(directory_ + "target.exp"), "kept\n");
}

TEST_F(ExpertDialogueDeathTest, ANameTooLongOrOfTheOutputFileIsAskedForAgain) {
    const std::string prompt = " File name to save expert parameters           [none] : ";
    write_file(directory_ + "vard.out", "results\n");
    // The first 255 characters of the long answer would name a file of their own.
    expect_console(
        std::string(255, 'x') + "y\nvard.out\nsaved.exp\n",
        [] {
            ExpertParameters expert;
            expert.changed = true;
            // The second argument names the output file, so the answer vard.out is refused.
            save_expert_parameters(expert, "vard.out", {}, {});
        },
        prompt + "  Answer longer than 255 characters: not taken, please repeat\n" + prompt +
            " The expert file must not be the output file or vard.cfg!\n" + prompt);
    EXPECT_EQ(read_back(directory_ + "saved.exp"), builtin_file);
    EXPECT_EQ(read_back(directory_ + "vard.out"), "results\n");
    // The 256-character answer must not be cut to its first 255 characters and used.
    EXPECT_FALSE(std::filesystem::exists(directory_ + std::string(255, 'x')));
}

}  // namespace
}  // namespace vard
