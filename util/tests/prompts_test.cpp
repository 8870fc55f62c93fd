/*
 * Tests the console prompt helpers. r02mplf lays out a prompt line of prompt, dot leader and
 * bracketed default. askans prints a question and reads one answer. askdnum2 reads one or two
 * numbers from one line. Each console call runs inside EXPECT_EXIT: use_console puts an answers
 * file on standard input and joins standard output to standard error. The whole printed text,
 * including the result the child prints last, is then compared exactly. answers_file writes the
 * file before the child starts; exit code 1 marks end of input.
 */
#include "util/prompts.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace util {
namespace {

std::string dots(std::size_t count) { return std::string(count, '.'); }
std::string blanks(std::size_t count) { return std::string(count, ' '); }

// ---------------------------------------------------------------------------------------
// Prompt-line layout

struct LayoutCase {
    std::string name;
    std::string prompt;
    std::string default_text;
    // The buffer starts filled with '?', so every position must be written, with blanks after the
    // text.
    std::size_t line_length;
    int lenact;
    int lendefb;
    std::string line;  // without its blank padding
};

TEST(PromptLine, LaysOutPromptLeaderAndDefault) {
    // In the first case the line has 30 characters: "Smax " (5), then 14 dots, then a blank and
    // the 10-character group "<   0.25 >". A default longer than its field widens the group and
    // shortens the dots instead.
    const LayoutCase cases[] = {
        {"prompt and default", "Smax", "0.25", 75, 30, 10, "Smax " + dots(14) + " <   0.25 >"},
        {"field grows with the default", "N", "123456789", 40, 20, 6, "N " + dots(4) + " < 123456789 >"},
        {"no default, no brackets", "Smax", "", 75, 30, 10, "Smax " + dots(25)},
        {"no prompt", "", "0.25", 20, 10, 8, ". < 0.25 >"},
        {"neither", "", "", 20, 10, 8, dots(10)},
        {"lenact below 1 counts as 1", "", "", 20, -3, 8, "."},
        {"line longer than lenact when needed", "Question", "7", 75, 5, 5, "Question < 7 >"},
        {"prompt cut before the default field", "A very long prompt text here", "1", 20, 10, 6,
         "A very long p <  1 >"},
        {"prompt cut to the line without a default", "A very long prompt text here", "", 10, 10, 6,
         "A very lon"},
        {"default cut to its field", "P", "123456789", 8, 5, 4, "< 1234 >"},
        {"line shorter than the brackets", "", "5", 3, 1, 0, "< >"},
        {"trailing blanks do not count", "Rmax   ", "2.0   ", 30, 20, 8, "Rmax " + dots(6) + " <  2.0 >"},
        {"long default of the two-number question", "Type     S min,     S max ", "      0.1000,      0.5000", 75,
         57, 16, "Type     S min,     S max . <       0.1000,      0.5000 >"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line(c.line_length, '?');
        r02mplf(c.prompt, c.default_text, line, c.lenact, c.lendefb);
        EXPECT_EQ(line, c.line + blanks(c.line_length - c.line.size()));
    }
}

TEST(PromptLine, EmptyLineIsLeftAlone) {
    // A zero-length buffer receives nothing.
    std::string line;
    r02mplf("Smax", "0.25", line, 30, 10);
    EXPECT_TRUE(line.empty());
}

// ---------------------------------------------------------------------------------------
// Questions on the console, asked in death-test children whose standard input is a file.

// A file holding the answers. The process id keeps runs of other builds apart; a death-test
// child that re-executes the test writes and reads its own copy.
std::string answers_file(const std::string& content) {
    // The test name and the process id make the path differ between tests and between processes.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path =
        testing::TempDir() + "prompts_" + test->name() + "_" + std::to_string(getpid());
    // The content is written exactly as given, so a missing final line end stays missing.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Standard input from the answers file, which is then no longer needed; standard output
// joined to standard error, which the death test compares.
void use_console(const std::string& answers_path) {
    const int answers = open(answers_path.c_str(), O_RDONLY);
    // Any failure aborts the child, so the death test fails on the exit status.
    if (answers < 0 || dup2(answers, STDIN_FILENO) < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) std::abort();
    close(answers);
    // Standard input already refers to the opened file, so removing its name here leaves nothing
    // behind.
    unlink(answers_path.c_str());
}

// The prompt line as askans writes it: a blank, the line, a colon and a blank.
std::string prompt(const std::string& line) { return " " + line + ": "; }

struct AskCase {
    std::string name;
    std::string question;
    std::string default_text;
    std::size_t answer_length;
    std::string input;
    std::string printed;  // the question's lines and the prompt line
    std::string answer;   // without its blank padding
};

// The prompt lines in these tests are 57 characters before the colon, e.g. 5 + 35 dots + 17 here.
std::string name_prompt() { return prompt("Name " + dots(35) + " <     vard.out >"); }

TEST(AskAnswerDeathTest, PrintsThePromptAndReadsTheAnswer) {
    const std::string words = "aaaaa bbbbb ccccc ddddd eeeee fffff ggggg hhhhh iiiii jjjjj kkkkk lllll "
                              "mmmmm nnnnn ooooo ppppp qqqqq";
    // Seventeen 5-letter words with 16 blanks make 101 characters. The question is printed in
    // 36-character pieces ending in a blank, and the last 29 characters go on the prompt line.
    ASSERT_EQ(words.size(), 101u);
    const std::string unbroken(60, 'x');
    const AskCase cases[] = {
        {"empty answer gives the default", "Name", "vard.out", 20, "\n", name_prompt(), "vard.out"},
        {"answer cut at the comment", "Name", "vard.out", 20, "out.dat ! my file\n", name_prompt(), "out.dat"},
        {"comment-only answer gives the default", "Name", "vard.out", 20, "!x\n", name_prompt(), "vard.out"},
        {"answer equal to the default", "Name", "vard.out", 20, "vard.out\n", name_prompt(), "vard.out"},
        {"last answer without a line end", "Name", "vard.out", 20, "a.out", name_prompt(), "a.out"},
        {"answer cut to its text", "Name", "vard.out", 5, "abcdefgh\n", name_prompt(), "abcde"},
        {"default cut to the answer", "Name", "vard.out", 4, "\n", name_prompt(), "vard"},
        {"long question in pieces", words, "", 10, "yes\n",
         " " + words.substr(0, 36) + "\n " + words.substr(36, 36) + "\n" +
             prompt(words.substr(72) + " " + dots(27)),
         "yes"},
        {"window grows to the next blank", unbroken + " end", "", 10, "\n",
         " " + unbroken + " \n" + prompt("end " + dots(53)), ""},
        {"question without blanks stays whole", std::string(50, 'x'), "", 10, "\n",
         prompt(std::string(50, 'x') + " " + dots(6)), ""},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = answers_file(c.input);
        // The child prints the answer in brackets, so its blank padding is part of the compared
        // text.
        EXPECT_EXIT(
            {
                use_console(answers);
                std::string answer(c.answer_length, '?');
                askans(c.question, c.default_text, answer);
                std::printf("[%s]", answer.c_str());
                std::exit(0);
            },
            testing::ExitedWithCode(0),
            testing::Eq(c.printed + "[" + c.answer + blanks(c.answer_length - c.answer.size()) + "]"));
    }
}

TEST(AskAnswerDeathTest, EndOfInputEndsTheProgramWithAFailure) {
    // Either the first question finds the end, or it uses the comment-only line and the second
    // finds the end. Each must exit with code 1 after its prompt.
    for (const std::string input : {"", "!\n"}) {
        SCOPED_TRACE(input);
        // The first answer is used up by a first question when the file holds one.
        const std::string answers = answers_file(input);
        EXPECT_EXIT(
            {
                use_console(answers);
                std::string answer(10, ' ');
                if (!input.empty()) askans("First", "", answer);
                askans("Name", "vard.out", answer);
                std::exit(0);
            },
            testing::ExitedWithCode(1),
            testing::Eq((input.empty() ? "" : prompt("First " + dots(51))) + name_prompt()));
    }
}

// ---------------------------------------------------------------------------------------
// Two numbers on one line

struct NumbersCase {
    std::string name;
    double x1;
    double x2;
    std::string input;
    int prompts;       // how often the question is asked
    double result_x1;  // values after the call
    double result_x2;
};

// The trailing blank is not counted in the layout, as in the layout test of this question.
constexpr char range_question[] = "Type     S min,     S max ";
// Printed before the question is asked again.
constexpr char invalid_line[] = " ASKDNUM2 -E- Invalud input, please enter again\n";

std::string values(double x1, double x2) {
    char text[64];
    // Fifteen digits: the decimal scanner need not give the correctly rounded double.
    std::snprintf(text, sizeof text, "[%.15g %.15g]", x1, x2);
    return text;
}

// The question as asked for the values 0.1 and 0.5.
std::string range_prompt() { return prompt("Type     S min,     S max . <       0.1000,      0.5000 >"); }

TEST(AskTwoNumbersDeathTest, ChangesOnlyTheValuesGiven) {
    // An answer is rejected as a whole. After "0.3 abc" neither value changes, and the empty
    // second answer keeps 0.1 and 0.5.
    const NumbersCase cases[] = {
        {"comma first changes x2 only", 0.1, 0.5, ", 0.7\n", 1, 0.1, 0.7},
        {"one word changes x1 only", 0.1, 0.5, "3\n", 1, 3.0, 0.5},
        {"blank separated", 0.1, 0.5, "  0.2   0.3 \n", 1, 0.2, 0.3},
        {"semicolon separated", 0.1, 0.5, "1;2\n", 1, 1.0, 2.0},
        {"further words are ignored", 0.1, 0.5, "1,2,abc\n", 1, 1.0, 2.0},
        {"exponents", 0.1, 0.5, "1e-3 2.5D2\n", 1, 1e-3, 250.0},
        {"empty answer keeps both", 0.1, 0.5, "\n", 1, 0.1, 0.5},
        {"comment-only answer keeps both", 0.1, 0.5, "! keep\n", 1, 0.1, 0.5},
        {"the default itself keeps both", 0.1, 0.5, "      0.1000,      0.5000\n", 1, 0.1, 0.5},
        {"not a number is asked again", 0.1, 0.5, "abc\n0.2 0.3\n", 2, 0.2, 0.3},
        {"bad second word is asked again", 0.1, 0.5, "0.2, x\n, 0.9\n", 2, 0.1, 0.9},
        {"bad second word changes nothing", 0.1, 0.5, "0.3 abc\n\n", 2, 0.1, 0.5},
        {"lone sign is not a number", 0.1, 0.5, "-\n5\n", 2, 5.0, 0.5},
        {"out of range is not a number", 0.1, 0.5, "1e999\n\n", 2, 0.1, 0.5},
    };
    for (const NumbersCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string printed = range_prompt();
        // Each repeated asking adds the invalid-input line and the prompt once more.
        for (int i = 1; i < c.prompts; ++i) printed += invalid_line + range_prompt();
        const std::string answers = answers_file(c.input);
        EXPECT_EXIT(
            {
                use_console(answers);
                double x1 = c.x1;
                double x2 = c.x2;
                askdnum2(range_question, x1, x2);
                std::printf("%s", values(x1, x2).c_str());
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(printed + values(c.result_x1, c.result_x2)));
    }
}

TEST(AskTwoNumbersDeathTest, TheRoundedDefaultKeepsTheExactValues) {
    // The default shows 0.123456 as 0.1235. An empty answer, or the shown text typed exactly,
    // keeps the exact value; the same number typed with other spacing sets 0.1235.
    const std::string shown = prompt("Weight/sigma of DISCRP " + dots(4) + " <       0.1235,      -7.000 >");
    const struct {
        std::string input;
        double x1;
    } cases[] = {
        {"\n", 0.123456},
        {"      0.1235,      -7.000\n", 0.123456},
        // Typed anew, the shown value is a new value.
        {"0.1235,      -7.000\n", 0.1235},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string answers = answers_file(c.input);
        EXPECT_EXIT(
            {
                use_console(answers);
                double x1 = 0.123456;
                double x2 = -7.0;
                askdnum2("Weight/sigma of DISCRP", x1, x2);
                std::printf("%s", values(x1, x2).c_str());
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(shown + values(c.x1, -7.0)));
    }
}

TEST(AskTwoNumbersDeathTest, ShowsLargeAndSmallValuesInExponentForm) {
    const std::string answers = answers_file("\n");
    // -1e-100 and 12345.6 are shown in exponent form with four significant digits.
    EXPECT_EXIT(
        {
            use_console(answers);
            double x1 = -1e-100;
            double x2 = 12345.6;
            askdnum2("R", x1, x2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Eq(prompt("R " + dots(25) + " <  -1.000e-100,    1.235e+4 >")));
}

TEST(AskTwoNumbersDeathTest, EndOfInputWhileAskingAgainEndsWithAFailure) {
    const std::string answers = answers_file("abc\n");
    // After the invalid answer, end of input on the repeated question exits with code 1.
    EXPECT_EXIT(
        {
            use_console(answers);
            double x1 = 0.1;
            double x2 = 0.5;
            askdnum2(range_question, x1, x2);
            std::exit(0);
        },
        testing::ExitedWithCode(1), testing::Eq(range_prompt() + invalid_line + range_prompt()));
}

}  // namespace
}  // namespace util
