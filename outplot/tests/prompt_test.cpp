/*
 * Tests the console routines: the system-information record and separators filled for an
 * operating-system name, prompt lines with dots and a default, labelled and plain lines written on
 * a channel, and questions that read answers. The record is shared state, so tests that change it
 * call fill_outplot_system_information() without an argument to restore the default. Questions run
 * in death-test children whose standard input is a file of answers and whose standard output is
 * joined to standard error, the stream EXPECT_EXIT compares.
 */
#include "outplot/prompts.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "util/channels.hpp"
#include "util/text.hpp"

namespace outplot {
namespace {

std::string dots(std::size_t count) { return std::string(count, '.'); }

// What a call prints on the console.
std::string printed_by(const std::function<void()>& call) {
    testing::internal::CaptureStdout();
    call();
    // Flushing the console channel before the capture ends counts its buffered text as printed by
    // this call.
    util::flush_channel(util::console_output);
    return testing::internal::GetCapturedStdout();
}

// ---------------------------------------------------------------------------------------
// The system-information record

struct SystemCase {
    std::string operating_system;
    std::string file_system;
    int width;
    int height;
    int limits[2];
    std::string directory;
    std::string extension;
    std::string path_characters;
};

// Rows run in order against one shared record, so a value a row leaves unset keeps the previous
// row's, as the BEOS row keeps the VMS extension; reordering the rows changes the expectations.
// Fields outside the table must be the same for every system.
TEST(SystemRecord, FilledByTheOperatingSystemRow) {
    const SystemCase cases[] = {
        {"MS_DOS", "FAT32", 80, 25, {12, 8}, "\\", ".", "\\\\"},
        {"OS_2", "FAT", 80, 25, {128, 128}, "\\", ".", "\\\\"},
        {"WIN_NT", "FAT32", 80, 48, {255, 255}, "\\", ".", "\\\\"},
        {"WIN_9X", "FAT32", 80, 48, {125, 125}, "\\", ".", "\\\\"},
        {"UNIX", "UNIX", 128, 50, {255, 255}, "/", ".", "//"},
        {"VMS", "VMS", 80, 25, {127, 127}, "[]<>", ";", "::"},
        {"BEOS", "FAT32", 80, 50, {255, 255}, "\\", ";", "\\\\"},  // extension left from VMS
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.operating_system);
        fill_outplot_system_information(c.operating_system);
        const util::SystemInformation& record = util::system_information();
        EXPECT_EQ(record.operating_system, util::fixed_text(c.operating_system, 16));
        EXPECT_EQ(record.file_system, util::fixed_text(c.file_system, 16));
        EXPECT_EQ(record.processor, util::fixed_text("x86_64", 16));
        EXPECT_EQ(record.input_channel, 5);
        EXPECT_EQ(record.output_channel, 6);
        EXPECT_EQ(record.screenW, c.width);
        EXPECT_EQ(record.screen_height, c.height);
        EXPECT_EQ(record.fifth_value, 60);
        EXPECT_EQ(record.further_values[0], 33);
        EXPECT_EQ(record.further_values[1], 34);
        EXPECT_EQ(record.name_length_limits[0], c.limits[0]);
        EXPECT_EQ(record.name_length_limits[1], c.limits[1]);
        EXPECT_EQ(record.title, util::fixed_text(". TEVRA TOOLS", 256));
        const SystemSeparators& separators = system_separators();
        EXPECT_EQ(separators.directory, util::fixed_text(c.directory, 4));
        EXPECT_EQ(separators.device, util::fixed_text(":", 4));
        EXPECT_EQ(separators.extension, util::fixed_text(c.extension, 4));
        EXPECT_EQ(separators.path_characters, c.path_characters);
    }
    // With no argument, the record returns to the default, whose file system is UNIX, so later
    // tests start from it.
    fill_outplot_system_information();
    EXPECT_EQ(util::system_information().file_system, util::fixed_text("UNIX", 16));
}

// ---------------------------------------------------------------------------------------
// Prompt lines

struct AskCase {
    std::string name;
    std::string operating_system;  // gives the screen width: WIN_NT 80, UNIX 128
    std::string prompt;
    int width;
    std::string printed;
};

// Dots fill the line so that ": " ends at the requested width, e.g. " Enter input file name " is
// 23 columns, 20 dots make 43, and ": " ends at 45. A final colon or trailing blanks are dropped,
// and no dots are added when there is no room. The line never passes column 79, even on the
// 128-column UNIX screen; a 90-character prompt on WIN_NT is cut to 76, giving 1 + 76 + 2 = 79.
TEST(PromptLine, DotsUpToTheRequestedWidth) {
    const std::string long_prompt(90, 'p');
    const AskCase cases[] = {
        {"answer in column 46", "WIN_NT", "Enter input file name", 45, " Enter input file name " + dots(20) + ": "},
        {"colon dropped", "WIN_NT", "Name:", 20, " Name " + dots(12) + ": "},
        {"colon dropped without dots", "WIN_NT", "Name:", 7, " Name: "},
        {"too long for the screen", "WIN_NT", long_prompt, 45, " " + long_prompt.substr(0, 76) + ": "},
        {"no room for dots", "WIN_NT", "Abc", 5, " Abc: "},
        {"empty prompt", "WIN_NT", "", 3, " : "},
        {"empty prompt with dots", "WIN_NT", "", 10, "  " + dots(6) + ": "},
        {"width at most 79", "UNIX", "Q", 100, " Q " + dots(74) + ": "},
        {"trailing blanks do not count", "WIN_NT", "Run   ", 10, " Run " + dots(3) + ": "},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        fill_outplot_system_information(c.operating_system);
        EXPECT_EQ(printed_by([&] { I05ASK(c.prompt, c.width); }), c.printed);
    }
    fill_outplot_system_information();
}

// A screen width of 3 counts as undefined: the error lines are printed and 60 columns are used, so
// the 70-character prompt is cut to 56 and the line ends at column 59.
TEST(PromptLine, UndefinedScreenWidthIsReportedAndTakenAs60) {
    fill_outplot_system_information();
    util::system_information().screenW = 3;
    const std::string long_prompt(70, 'p');
    EXPECT_EQ(printed_by([&] { I05ASK(long_prompt, 75); }),
              " I05ASK ---E- \"screenW\" from  @sysinf.fi  not defined!\n"
              "              Don't forget to include  @sysinf.fd  in the main program!\n " +
                  long_prompt.substr(0, 56) + ": ");
    fill_outplot_system_information();
}

// The default in angle brackets follows the dots and still ends at the width: 23 columns of
// prompt, 10 dots, " < *.out >" of 10 columns and ": " end at 45.
TEST(PromptLine, DefaultBetweenAngleBrackets) {
    fill_outplot_system_information();
    EXPECT_EQ(printed_by([] { I05ASKD("Enter input file name", "*.out", 45); }),
              " Enter input file name " + dots(10) + " < *.out >: ");
    EXPECT_EQ(printed_by([] { I05ASKD("Enter the run number", "12", 45); }),
              " Enter the run number " + dots(14) + " < 12 >: ");
}

// ---------------------------------------------------------------------------------------
// Line layout and labelled lines

struct LayoutCase {
    std::string name;
    std::string label;
    std::string value;
    std::string unit;
    int value_column;
    int unit_column;
    char fill;
    std::size_t line_length;
    std::string line;
};

// The value starts at value_column, with the fill between the label and " : " when there is room.
// For example, a 19-character label, a blank and 21 dashes put the colon at 43 and the value at
// 45. A negative column right-justifies the label against the colon, and the unit goes to its
// column or one blank after the value. A short line shortens the label first, and length is the
// text's length without padding.
TEST(LineLayout, PlacesLabelValueAndUnit) {
    const LayoutCase cases[] = {
        {"runs line", "Number of data runs", "5", "", 45, 0, '-', 1024,
         "Number of data runs " + std::string(21, '-') + " : 5"},
        {"label right-justified", "Rg", "12.5", "", -10, 0, '-', 80, "     Rg: 12.5"},
        {"colon fill reaches the colon", "A", "1", "", 8, 0, ':', 80, "A :::: 1"},
        {"no fill at a small column", "A", "1", "", 3, 0, '-', 80, "A: 1"},
        {"value without a label", "", "42", "", 5, 0, '-', 80, "    42"},
        {"unit at its column", "Smax", "0.5", "nm", 10, 20, ' ', 80, "Smax   : 0.5       nm"},
        {"unit kept after the value", "Smax", "0.5", "nm", 10, 5, ' ', 80, "Smax   : 0.5 nm"},
        {"label alone", "Title", "", "", 10, 0, '-', 80, "Title"},
        {"label shortened first", "abcdefghij", "12", "", 45, 0, ' ', 10, "abcde: 12"},
        {"nothing", "", "", "", 10, 0, '-', 80, ""},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line(c.line_length, '?');
        int length = -1;
        I05LAYL(c.label, c.value, c.unit, c.value_column, c.unit_column, c.fill, line, length);
        EXPECT_EQ(line, util::fixed_text(c.line, c.line_length));
        EXPECT_EQ(length, static_cast<int>(c.line.size()));
    }
}

// Channels 6, 5, 0 and -3 all print the same line on the console, with a leading blank before the
// laid-out text.
TEST(LabelledLine, WritesOnTheOutputChannel) {
    fill_outplot_system_information();
    const std::string expected = " Number of data runs " + std::string(21, '-') + " : 5\n";
    for (const int channel : {6, 5, 0, -3}) {
        SCOPED_TRACE(channel);
        int status = 99;
        EXPECT_EQ(printed_by([&] { I05SHOWI(channel, "Number of data runs", 5, 45, '-', status); }), expected);
        EXPECT_EQ(status, 0);
    }
    int status = 99;
    // With a blank fill, the laid-out "Runs" line puts the colon at 8 and the minus sign of -12 at
    // 10, after the leading blank.
    EXPECT_EQ(printed_by([&] { I05SHOWI(6, "Runs", -12, 10, ' ', status); }), " Runs   : -12\n");
}

// A channel opened on a file gets the line with the same leading blank; the channel is closed
// before reading, so the text is on disk.
TEST(LabelledLine, WritesOnAFileChannel) {
    const std::string path = testing::TempDir() + "outplot_labelled_line_" + std::to_string(getpid());
    constexpr int channel = 83;
    ASSERT_EQ(util::open_channel(channel, path, util::OpenMode::write), 0);
    int status = 99;
    I05SHOWI(channel, "N", 7, 4, '-', status);
    util::close_channel(channel);
    EXPECT_EQ(status, 0);
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, " N: 7");
    std::remove(path.c_str());
}

// A blank line prints nothing, trailing blanks are dropped, and a 200-character line is cut to 127
// characters after the leading blank.
TEST(LineWriter, WritesABlankAndAtMost127Characters) {
    fill_outplot_system_information();
    int status = 99;
    EXPECT_EQ(printed_by([&] { I05WRL(6, "   ", status); }), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed_by([&] { I05WRL(6, "abc   ", status); }), " abc\n");
    const std::string long_line(200, 'x');
    EXPECT_EQ(printed_by([&] { I05WRL(0, long_line, status); }), " " + std::string(127, 'x') + "\n");
}

// ---------------------------------------------------------------------------------------
// Questions, asked in death-test children whose standard input is a file of answers.

std::string answers_file(const std::string& content) {
    // The test name and process id keep the answer files of different tests and processes apart;
    // binary mode writes the answers byte for byte, so a last line without a line end stays that
    // way.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = testing::TempDir() + "outplot_prompts_" + test->name() + "_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Standard input from the answers file; standard output joined to standard error, which the
// death test compares.
void use_console(const std::string& answers_path) {
    // Any failure to redirect aborts the child, which then fails EXPECT_EXIT's exit-code check
    // instead of reading the parent's standard input.
    const int answers = open(answers_path.c_str(), O_RDONLY);
    if (answers < 0 || dup2(answers, STDIN_FILENO) < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) std::abort();
    close(answers);
    // The descriptor stays open as standard input, so the file can be unlinked at once and
    // disappears when the child ends.
    unlink(answers_path.c_str());
}

const std::string file_prompt = " Enter input file name " + dots(10) + " < *.out >: ";

struct FileNameCase {
    std::string name;
    std::string default_name;
    std::size_t name_length;
    std::string input;
    std::string printed;  // prompts and messages
    std::string result;
    int status;
};

// The answer takes the default's extension unless it has its own, while a trailing dot leaves
// none. An empty answer, "." or a comment alone keeps the default, and text from "!" on is
// dropped. A bad answer prints errors and asks again, and end of input keeps the default with
// status -7. A name too long for its text is cut with status -1. A blank default gives status 2
// and a prompt without a default, and a default that does not parse gives -4 with no prompt.
TEST(FileNamePromptDeathTest, CompletesTheAnswerFromTheDefault) {
    const std::string cont(13, ' ');
    const FileNameCase cases[] = {
        {"name without extension", "*.out", 64, "run1\n", file_prompt, "run1.out", 0},
        {"name ending in a dot", "*.out", 64, "run1.\n", file_prompt, "run1", 0},
        {"star name keeps the default's", "*.out", 64, "*.dat\n", file_prompt, "*.dat", 0},
        {"extension alone", "*.out", 64, ".dat\n", file_prompt, "*.dat", 0},
        {"star extension", "*.out", 64, "lyz.*\n", file_prompt, "lyz.out", 0},
        {"own extension", "*.out", 64, "data/run1.txt\n", file_prompt, "data/run1.txt", 0},
        {"absolute name", "*.out", 64, "  /data/lyz  \n", file_prompt, "/data/lyz.out", 0},
        {"empty answer keeps the default", "*.out", 64, "\n", file_prompt, "*.out", 0},
        {"single dot keeps the default", "*.out", 64, ".\n", file_prompt, "*.out", 0},
        {"comment only keeps the default", "*.out", 64, "! nothing\n", file_prompt, "*.out", 0},
        {"answer cut at the comment", "*.out", 64, "lyz ! the lysozyme run\n", file_prompt, "lyz.out", 0},
        {"last line without a line end", "*.out", 64, "lyz", file_prompt, "lyz.out", 0},
        {"bad answer asked again", "*.out", 64, "a~b\nx\n",
         file_prompt + " -E- R02PFN: \"~\" sign is not allowed in the file name:\n" + cont + "\"a~b\"\n" +
             " -E- R02PFS: Something wrong in\n" + cont + "\"a~b\"\n" + file_prompt,
         "x.out", 0},
        {"end of the input", "*.out", 64, "", file_prompt, "*.out", -7},
        {"name cut to its text", "*.out", 6, "longname\n",
         file_prompt + "  -E-I05EFND- File name truncated, check dimensions!\n", "longna", -1},
        {"blank default", "", 64, "a.b\n",
         " I05EFND --W- No default name string specified.\n Enter input file name " + dots(20) + ": ", "a.b", 2},
        {"blank default and empty answer", "", 64, "\n",
         " I05EFND --W- No default name string specified.\n Enter input file name " + dots(20) + ": ", "", 2},
        {"default that does not parse", "a~b", 64, "x\n",
         " -E- R02PFN: \"~\" sign is not allowed in the file name:\n" + cont + "\"a~b\"\n" +
             " -E- R02PFS: Something wrong in\n" + cont + "\"a~b\"\n",
         "", -4},
    };
    for (const FileNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = answers_file(c.input);
        // The console is flushed before printf, so the prompts come before the bracketed name and
        // status; std::exit(0) flushes stdio before the child ends.
        EXPECT_EXIT(
            {
                use_console(answers);
                std::string file_name = util::fixed_text(c.default_name, c.name_length);
                int status = 99;
                I05EFND("Enter input file name", file_name, "!", 45, status);
                util::flush_channel(util::console_output);
                std::printf("[%s] %d", file_name.c_str(), status);
                std::exit(0);
            },
            testing::ExitedWithCode(0),
            testing::Eq(c.printed + "[" + util::fixed_text(c.result, c.name_length) + "] " +
                        std::to_string(c.status)));
    }
}

struct IntegerCase {
    std::string name;
    std::string input;
    std::string printed;
    int value;
};

// The dots shrink with the default's length, so the line always ends at column 45: for "5", 22
// columns of prompt and blanks, 15 dots, " < 5 >" and ": " give 22 + 15 + 6 + 2.
std::string run_prompt(const std::string& default_text) {
    return " Enter the run number " + dots(16 - default_text.size()) + " < " + default_text + " >: ";
}

// Only the first word counts, a comma ends it, and a real form such as 1e3 gives 1000. An answer
// that is not a number becomes the default of the repeated question, and an empty answer to that
// bad default asks again. End of input or a comment alone leaves the value at 5.
TEST(IntegerPromptDeathTest, TakesTheFirstWordAsTheValue) {
    const IntegerCase cases[] = {
        {"empty answer keeps the default", "\n", run_prompt("5"), 5},
        {"a number", "3\n", run_prompt("5"), 3},
        {"first of two words", "7 8\n", run_prompt("5"), 7},
        {"comma after the word", "9,10\n", run_prompt("5"), 9},
        {"negative", "-2\n", run_prompt("5"), -2},
        {"real form of an integer", "1e3\n", run_prompt("5"), 1000},
        {"not a number asked again with it as default", "x\n3\n", run_prompt("5") + run_prompt("x"), 3},
        {"the bad default asked again", "x\n\n4\n", run_prompt("5") + run_prompt("x") + run_prompt("x"), 4},
        {"end of the input keeps the value", "", run_prompt("5"), 5},
        {"end of the input after a bad answer", "x\n", run_prompt("5") + run_prompt("x"), 5},
        {"comment only keeps the default", "! none\n", run_prompt("5"), 5},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = answers_file(c.input);
        EXPECT_EXIT(
            {
                use_console(answers);
                fill_outplot_system_information();
                int value = 5;
                I05ASKI("Enter the run number", value, "!", 45);
                util::flush_channel(util::console_output);
                std::printf("[%d]", value);
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(c.printed + "[" + std::to_string(c.value) + "]"));
    }
}

}  // namespace
}  // namespace outplot
