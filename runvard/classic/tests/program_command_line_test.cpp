/*
 * Checks that the program refuses bad command lines at once. Each case must end with status 1, its
 * exact message on standard error, nothing on standard output and no new file in the folder. Two
 * further tests cover more cases. In the first, a path one character over the item limit has a
 * first 255 characters that name a real file, and that file must be neither read nor written. In
 * the second, result lines that cannot be written on standard output must fail the run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_support.hpp"

// Command lines that must be refused at once, before any file is read or written: values the
// program cannot use, and names that the fixed texts would turn into another file's name.

namespace {

using namespace runvard_test;

// Three hundred characters, beyond the 255-character limit; the messages quote only the first 60
// characters of an over-long item, followed by "...".
const std::string long_name(300, 'a');

// One parametrized case; its name becomes the test name through the last argument of
// INSTANTIATE_TEST_SUITE_P, so it must be a valid identifier and unique among the cases.
struct RefusedLine {
    std::string name;
    std::vector<std::string> arguments;
    std::string err;  // standard error, exactly
};

// Lets GoogleTest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RefusedLine& c, std::ostream* out) { *out << c.name; }

class RefusedCommandLines : public ::testing::TestWithParam<RefusedLine> {};

TEST_P(RefusedCommandLines, EndWithStatusOneAndTheirMessageBeforeAnyRun) {
    const RefusedLine& c = GetParam();
    TempFolder folder;
    // Sixty points: the LargestSkip message counts "the 60 usable data points", so this count and
    // that text must change together.
    write_sphere_curve(folder.file("data.dat"), 30.0, 60);
    const ProgramRun run = run_runvard(folder.path(), c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    std::vector<std::string> files;
    // Lists the folder after the run: only data.dat may remain, so any output or partial file
    // created before the refusal fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"data.dat"});
}

// In LongOptionItem the item is the whole "--output=" form, 9 + 250 = 259 characters, and the
// quoted 60 are the 9 characters of "--output=" plus 51 b's.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLines,
    ::testing::Values(
        // "skip + 1" would overflow and the curve be read far beyond its end.
        RefusedLine{"LargestSkip",
                    {"-s", "2147483647", "data.dat"},
                    " error: skipping 2147483647 points leaves fewer than 2 of the 60 usable data points\n"},
        RefusedLine{"OutputToStandardOutput", {"-o", "-", "data.dat"}, " error: unable to write output file: -\n"},
        RefusedLine{"EmptyOutputName", {"-o", "", "data.dat"}, " error: unable to write output file:\n"},
        RefusedLine{"RgNotANumber",
                    {"-r", "nan", "data.dat"},
                    " error: expected value greater or equal 0. for option 'rg', got 'nan'\n"},
        RefusedLine{"NegativeRg",
                    {"-r", "-5", "data.dat"},
                    " error: expected value greater or equal 0. for option 'rg', got '-5'\n"},
        RefusedLine{"InfiniteRg", {"--rg=inf", "data.dat"}, " error: finite value expected for option 'rg', got 'inf'\n"},
        RefusedLine{"LongDataName",
                    {long_name},
                    " error: command-line item of 300 characters is longer than the 255 that runvard takes: '" +
                        std::string(60, 'a') + "...'\n"},
        RefusedLine{"LongOutputName",
                    {"data.dat", "-o", long_name},
                    " error: command-line item of 300 characters is longer than the 255 that runvard takes: '" +
                        std::string(60, 'a') + "...'\n"},
        RefusedLine{"LongOptionItem",
                    {"--output=" + std::string(250, 'b'), "data.dat"},
                    " error: command-line item of 259 characters is longer than the 255 that runvard takes: "
                    "'--output=" + std::string(51, 'b') + "...'\n"},
        RefusedLine{"TrailingBlank",
                    {"data.dat "},
                    " error: command-line item ends with a blank or a control character: 'data.dat '\n"}),
    [](const ::testing::TestParamInfo<RefusedLine>& info) { return info.param.name; });

// A path of 256 characters whose first 255 name another file: that file must be neither read
// nor written.
TEST(CommandLineNames, ANameLongerThanTheItemIsNeverCutToAnotherFile) {
    TempFolder folder;
    // 250 characters plus "/x.da" make exactly 255, a name the program accepts; appending "t"
    // makes 256, which must be refused rather than cut back to this existing file.
    const std::string directory(250, 'd');
    std::filesystem::create_directory(folder.file(directory));
    const std::string cut_data = directory + "/x.da";  // 255 characters
    write_sphere_curve(folder.file(cut_data), 30.0);
    const ProgramRun read = run_runvard(folder.path(), std::vector<std::string>{cut_data + "t"});
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.out, "");
    EXPECT_NE(read.err.find("is longer than the 255 that runvard takes"), std::string::npos) << read.err;
    // No default output named x.out may appear in the folder after the refused run.
    EXPECT_FALSE(file_exists(folder.file("x.out")));

    const std::string cut_output = directory + "/x.ou";
    // Here the data name is the accepted 255-character one and only the output item is one
    // character over; a cut output would land at directory/x.ou, which is checked next.
    const ProgramRun written = run_runvard(folder.path(), std::vector<std::string>{cut_data, "-o", cut_output + "t"});
    EXPECT_EQ(written.status, 1);
    EXPECT_NE(written.err.find("is longer than the 255 that runvard takes"), std::string::npos) << written.err;
    EXPECT_FALSE(file_exists(folder.file(cut_output)));
}

// The result lines are the program's answer: when they cannot be written, the run has failed.
TEST(ResultLines, AFailedWriteOnStandardOutputIsAnError) {
    TempFolder folder;
    write_sphere_curve(folder.file("sphere.dat"), 30.0);
    // The last argument sends standard output to /dev/full, where every write fails with "No space
    // left on device", and the message must carry that system text. Unlike run_runvard, this call
    // takes the full argument vector with the program name first.
    const ProgramRun run =
        test_support::run_program_with_output(RUNVARD_PROGRAM, folder.path(), {"runvard", "sphere.dat"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, " error: the result lines could not be written on standard output: No space left on device\n");
}

}  // namespace
