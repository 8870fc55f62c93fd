#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mex/mex.hpp"
#include "test_support/program_run.hpp"

// quarn loaded and called as MATLAB does, on small text files.

namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, on names relative to it: quarn takes a name of at most
// 199 characters, fewer than the path of a temporary folder may hold.
class QuarnTest : public testing::Test {
protected:
    test_support::TempFolder folder_{"quarn"};
    fs::path previous_;
    mex::Plugin plugin_{QUARN_PLUGIN};
    std::string path_ = "quarn.txt";

    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(folder_.path());
    }
    void TearDown() override { fs::current_path(previous_); }

    void write(const std::string& content) const { std::ofstream(path_, std::ios::binary) << content; }

    // The position quarn gives for the text in the file; fails the test on an error.
    double position_of(const std::string& text) const {
        const mex::CallResult result = plugin_.call(1, {mex::character_array(path_), mex::character_array(text)});
        EXPECT_FALSE(result.error.has_value()) << *result.error;
        if (result.error || result.outputs.empty() || !result.outputs[0]) return -99;
        const mxArray& output = *result.outputs[0];
        EXPECT_EQ(output.kind, mxArray::Kind::real_double);
        EXPECT_EQ(output.rows, 1u);
        EXPECT_EQ(output.columns, 1u);
        return output.values.at(0);
    }
};

TEST_F(QuarnTest, PositionOfTheFirstLineHoldingTheText) {
    const std::string filler = std::string(99, 'x') + "\n";  // 100 bytes a line
    std::string content = "header line\n";
    while (content.size() < 1234) content += filler.substr(0, std::min(filler.size(), 1234 - content.size() - 1)) + "\n";
    ASSERT_EQ(content.size(), 1234u);
    content += "Rg = 31.0, marker here\nmarker again\nlast line without end";
    write(content);
    const struct {
        std::string text;
        double position;
    } cases[] = {
        {"header", 0},
        {"marker", 1234},
        {"again", 1257},
        {"without end", 1270},
        {"", 0},
        {"absent", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(position_of(c.text), c.position) << c.text;
}

TEST_F(QuarnTest, EmptyFileHoldsNothing) {
    write("");
    EXPECT_EQ(position_of(""), -1);
    EXPECT_EQ(position_of("x"), -1);
}

TEST_F(QuarnTest, LongLinesAreSearchedInPiecesOf199Characters) {
    std::string line(300, '.');
    line.replace(9, 5, "ALPHA");    // characters 10 to 14
    line.replace(249, 5, "OMEGA");  // characters 250 to 254
    line.replace(196, 5, "SPLIT");  // characters 197 to 201: across the first two pieces
    write("first\n" + line + "\n");
    EXPECT_EQ(position_of("ALPHA"), 6);
    EXPECT_EQ(position_of("OMEGA"), 6 + 199);
    EXPECT_EQ(position_of("SPLIT"), -1);
}

TEST_F(QuarnTest, TextsAreCutTo199Characters) {
    const std::string text(199, 'a');
    // The first line's pieces are "b" with 198 a's, then "a\n"; the second line starts at 201.
    write("b" + text + "\n" + text + "\n");
    EXPECT_EQ(position_of(text + "zzz"), 201);
}

TEST_F(QuarnTest, ErrorsEndTheCallWithoutAResult) {
    write("something\n");
    const struct {
        std::vector<mxArray> inputs;
        std::string message;
    } cases[] = {
        {{}, "Syntax: <filepos>=quarn(<filename>,<search string>)"},
        {{mex::character_array(path_)}, "Syntax: <filepos>=quarn(<filename>,<search string>)"},
        {{mex::character_array(path_), mex::character_array("a"), mex::character_array("b")},
         "Syntax: <filepos>=quarn(<filename>,<search string>)"},
        // An input that is no character array is a call of the wrong form, not a text or a name.
        {{mex::character_array(path_), mex::scalar(5)}, "Syntax: <filepos>=quarn(<filename>,<search string>)"},
        {{mex::scalar(1), mex::character_array("some")}, "Syntax: <filepos>=quarn(<filename>,<search string>)"},
        {{mex::scalar(1), mex::scalar(2)}, "Syntax: <filepos>=quarn(<filename>,<search string>)"},
        {{mex::character_array(path_ + ".missing"), mex::character_array("x")}, "Data file not found."},
        // Only a readable regular file is a data file: not a folder, not a device, not a file whose
        // read fails at its start (the process's own memory at address 0).
        {{mex::character_array("."), mex::character_array("x")}, "Data file not found."},
        {{mex::character_array("/dev/null"), mex::character_array("x")}, "Data file not found."},
        {{mex::character_array("/proc/self/mem"), mex::character_array("x")}, "Data file not found."},
        // The name up to the NUL is the file written above: it must not be read instead.
        {{mex::character_array(path_ + std::string(1, '\0') + "tail"), mex::character_array("some")},
         "File name holds a NUL character."},
    };
    for (const auto& c : cases) {
        const mex::CallResult result = plugin_.call(1, c.inputs);
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(*result.error, c.message);
        EXPECT_TRUE(result.outputs.empty());
    }
}

TEST_F(QuarnTest, AFileNameLongerThan199CharactersIsRefusedNotCut) {
    // A file whose name has 199 characters, and longer names that begin with it.
    const std::string name = "quarn_" + std::string(193, 'n');
    ASSERT_EQ(name.size(), 199u);
    std::ofstream(name, std::ios::binary) << "one\ntwo\n";
    const auto call = [this](const std::string& file) {
        return plugin_.call(1, {mex::character_array(file), mex::character_array("two")});
    };
    const mex::CallResult fits = call(name);
    ASSERT_FALSE(fits.error.has_value()) << *fits.error;
    EXPECT_EQ(fits.outputs.at(0)->values.at(0), 4);
    for (const std::string& longer : {name + "x", name + "/more", name + std::string(300, 'n')}) {
        const mex::CallResult refused = call(longer);
        ASSERT_TRUE(refused.error.has_value()) << longer.size() << " characters read";
        EXPECT_EQ(*refused.error, "File name longer than 199 characters.");
        EXPECT_TRUE(refused.outputs.empty());
    }
}

TEST_F(QuarnTest, AResultComesEvenWhenNoneIsAskedForAndNoFileStaysOpen) {
    write("one\ntwo\n");
    const auto open_files = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
    const auto before = open_files();
    const mex::CallResult result = plugin_.call(0, {mex::character_array(path_), mex::character_array("two")});
    ASSERT_EQ(result.outputs.size(), 1u);
    ASSERT_TRUE(result.outputs[0].has_value());
    EXPECT_EQ(result.outputs[0]->values.at(0), 4);
    for (int k = 0; k < 3; ++k) position_of("absent");
    EXPECT_EQ(open_files(), before);
}

TEST_F(QuarnTest, ReportsTheInterfaceItWasBuiltFor) { EXPECT_EQ(plugin_.version(), "MATLAB 5.0 native"); }

}  // namespace
