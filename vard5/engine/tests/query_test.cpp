/*
 * Tests the console queries in death tests. Each case runs in a child process that reads a
 * prepared answers file through use_console, and what the child prints is compared exactly with
 * the expected text and exit status. query_print_prompt wraps a long prompt after blanks within a
 * window of the given width. It then fills the last line with dots up to the width and ends it
 * with " : ". The answer queries drop any comment after # or !, turn tabs into blanks, cut or pad
 * the answer to its length and fall back to the default when the answer is blank. pause goes on
 * only for go or a blank value, and end of input or unreadable input ends the process with status
 * 1.
 */
#include "query.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console_answers.hpp"

namespace vard5 {
namespace {

using testing_support::answers_file;
using testing_support::blanks;
using testing_support::dots;
using testing_support::one_line_prompt;
using testing_support::use_console;

// ---------------------------------------------------------------------------------------
// Prompt layout

struct PromptCase {
    std::string name;
    std::string prompt;
    int width;
    std::string printed;
};

TEST(QueryPromptDeathTest, WrapsAfterBlanksAndEndsWithALeader) {
    const std::string a30 = std::string(30, 'a');
    const std::string b38 = std::string(38, 'b');
    const std::string c40 = std::string(40, 'c');
    const std::string d29 = std::string(29, 'd');
    // 150 characters: the first line takes all 70 of its window, the second all 71.
    const std::string line1 = a30 + " " + b38 + " ";
    const std::string line2 = c40 + " " + d29 + " ";
    const std::string long_prompt = line1 + line2 + "eeeeeeee?";
    ASSERT_EQ(long_prompt.size(), 150u);
    // 150 characters whose blank just behind the first window cuts the first line earlier.
    const std::string late_blank = a30 + " " + std::string(39, 'b') + " " + std::string(79, 'f');
    ASSERT_EQ(late_blank.size(), 150u);
    const std::string x100 = std::string(100, 'x');
    // In each expected output the last line, blank included, is padded with dots to the width
    // before " : ". For example "Cylinder radius? " is 17 characters plus 53 dots, making 70. A
    // last line already at or past the width gets no dots, as in the 69-character, 100-character
    // and 79-character cases.
    const PromptCase cases[] = {
        {"150 characters at W = 70", long_prompt, 70,
         line1 + "\n" + line2 + "\n" + "eeeeeeee? " + dots(60) + " : "},
        {"first line within W characters", late_blank, 70,
         a30 + " \n" + std::string(39, 'b') + " \n" + std::string(79, 'f') + " : "},
        {"short prompt", "Cylinder radius?", 70, "Cylinder radius? " + dots(53) + " : "},
        {"trailing blanks do not count", "Cylinder radius?    ", 70, "Cylinder radius? " + dots(53) + " : "},
        {"empty prompt", "", 70, " " + dots(69) + " : "},
        {"rest of W - 2 characters: one dot", std::string(68, 'y'), 70, std::string(68, 'y') + " . : "},
        {"rest of W - 1 characters: no leader", std::string(69, 'y'), 70, std::string(69, 'y') + " : "},
        {"word longer than the window stays whole", x100 + " tail", 70, x100 + " \ntail " + dots(65) + " : "},
        {"no blank at all", x100, 70, x100 + " : "},
        {"other width", "one two three four five six", 10, "one two \nthree four \nfive six " + dots(1) + " : "},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt alone reads nothing, so the answers file is empty.
        const std::string answers = answers_file("");
        EXPECT_EXIT(
            {
                use_console(answers);
                query_print_prompt(c.prompt, c.width);
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(c.printed));
    }
}

TEST(QueryPromptDeathTest, DefaultWidthIs70) {
    const std::string answers = answers_file("");
    EXPECT_EXIT(
        {
            use_console(answers);
            query_print_prompt("Prompt");
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Eq("Prompt " + dots(63) + " : "));
}

// ---------------------------------------------------------------------------------------
// Answers

enum class query_kind { plain, text, integer, real, logical, choice };

struct AnswerCase {
    std::string name;
    query_kind kind;
    std::string input;
    std::size_t answer_length;
    std::string printed;
    std::string answer;  // without its blank padding
};

// Each entry gives a value, the code that may be typed and the name listed in the prompt.
const util::EnumerationElement setups[] = {{0, "p", "point"}, {1, "s", "slit"}};

// Each kind is asked with its own default, so every case can check how that default is shown and
// used.
void ask(query_kind kind, std::string& answer) {
    switch (kind) {
        case query_kind::plain: query_plain(answer, "Cylinder radius?"); break;
        case query_kind::text: query_text(answer, "File?", "vard.dat   "); break;
        case query_kind::integer: query_integer(answer, "Points?", -42); break;
        case query_kind::real: query_real(answer, "Cylinder radius?", 0.123456); break;
        case query_kind::logical: query_logical(answer, "Plot?", false); break;
        case query_kind::choice: query_choice(answer, "Setup?", setups, 0); break;
    }
}

TEST(QueryAnswerDeathTest, CleansTheAnswerAndFallsBackToTheDefault) {
    const std::string plain = one_line_prompt("Cylinder radius?");
    // The real default 0.123456 is shown, and used, as 0.123.
    const std::string real = one_line_prompt("Cylinder radius? (default: 0.123)");
    const AnswerCase cases[] = {
        {"blank answer to a real takes its three-digit default", query_kind::real, "\n", 20, real, "0.123"},
        {"value with blanks and a comment", query_kind::real, "  12 # twelve\n", 20, real, "12"},
        {"answer beginning with # takes the default", query_kind::real, "# none\n", 20, real, "0.123"},
        {"answer beginning with ! takes the default", query_kind::real, "!none\n", 20, real, "0.123"},
        {"! comment after the value", query_kind::real, "7.5!x # y\n", 20, real, "7.5"},
        {"TAB before the value is a blank", query_kind::real, "\t\t3e2\n", 20, real, "3e2"},
        {"TAB inside the answer is a blank", query_kind::plain, "a\tb\n", 10, plain, "a b"},
        {"last answer without a line end", query_kind::real, "4", 20, real, "4"},
        {"answer cut to its length", query_kind::real, "123456789\n", 4, real, "1234"},
        {"default cut to the answer's length", query_kind::real, "\n", 3, real, "0.1"},
        {"no default: a blank answer stays blank", query_kind::plain, "  # nothing\n", 10, plain, ""},
        {"text default without its blanks", query_kind::text, "\n", 20, one_line_prompt("File? (default: vard.dat)"),
         "vard.dat"},
        {"integer default in I0", query_kind::integer, "\n", 20, one_line_prompt("Points? (default: -42)"), "-42"},
        {"logical default", query_kind::logical, "\n", 20, one_line_prompt("Plot? (default: no)"), "no"},
        {"choice lists the table", query_kind::choice, "\n", 20,
         one_line_prompt("Setup? Select one of: (p) point, (s) slit (default: point)"), "point"},
        {"choice takes the typed text", query_kind::choice, "s\n", 20,
         one_line_prompt("Setup? Select one of: (p) point, (s) slit (default: point)"), "s"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = answers_file(c.input);
        EXPECT_EXIT(
            {
                use_console(answers);
                std::string answer(c.answer_length, '?');
                ask(c.kind, answer);
                std::printf("[%s]", answer.c_str());
                std::exit(0);
            },
            testing::ExitedWithCode(0),
            testing::Eq(c.printed + "[" + c.answer + blanks(c.answer_length - c.answer.size()) + "]"));
    }
}

// An empty answers file must end the process with status 1 after the prompt's closing ": ", for
// each kind tried.
TEST(QueryAnswerDeathTest, EndOfInputEndsTheProgramWithStatus1) {
    for (const query_kind kind : {query_kind::plain, query_kind::real, query_kind::choice}) {
        const std::string answers = answers_file("");
        EXPECT_EXIT(
            {
                use_console(answers);
                std::string answer(10, ' ');
                ask(kind, answer);
                std::exit(0);
            },
            testing::ExitedWithCode(1), ": $");
    }
}

// EXPECT_EXIT matches what the child writes to standard error. Standard output is joined to it
// here, so the empty match means the failed read prints nothing before exiting with status 1.
TEST(QueryAnswerDeathTest, UnreadableInputEndsTheProgramInsteadOfAskingForever) {
    EXPECT_EXIT(
        {
            // A folder as standard input: every read fails.
            const int folder = open("/", O_RDONLY);
            if (folder < 0 || dup2(folder, STDIN_FILENO) < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) std::abort();
            std::string answer(10, ' ');
            query_read_answer(answer, "1.0");
            std::exit(0);
        },
        testing::ExitedWithCode(1), testing::Eq(""));
}

// ---------------------------------------------------------------------------------------
// Pause

const std::string resume_line = " To resume execution, type go. Other input will terminate the job.\n";

struct PauseCase {
    std::string name;
    std::string input;
    int status;
};

// Only lower-case go is accepted, with or without blanks or quotes, and so is a null value written
// as a lone comma. An empty line is skipped and read past. "GO", "g", other words and end of input
// all end the process with status 1.
TEST(PauseDeathTest, GoesOnOnlyForGoOrABlankValue) {
    const PauseCase cases[] = {
        {"go", "go\n", 0},
        {"go after blanks", "   go   \n", 0},
        {"null value is blank", ",\n", 0},
        {"empty line is skipped, then go", "\ngo\n", 0},
        {"quoted go", "'go'\n", 0},
        {"GO", "GO\n", 1},
        {"no", "no\n", 1},
        {"g", "g\n", 1},
        {"end of input", "", 1},
        {"empty line, then end of input", "\n", 1},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answers = answers_file(c.input);
        EXPECT_EXIT(
            {
                use_console(answers);
                pause("no convergence in svdcmp");
                std::printf("[resumed]");
                std::exit(0);
            },
            testing::ExitedWithCode(c.status),
            testing::Eq(" PAUSE no convergence in svdcmp\n" + resume_line + (c.status == 0 ? "[resumed]" : "")));
    }
}

TEST(PauseDeathTest, WithoutAMessageWritesPauseAlone) {
    const std::string answers = answers_file("go\n");
    EXPECT_EXIT(
        {
            use_console(answers);
            pause();
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Eq(" PAUSE\n" + resume_line));
}

}  // namespace
}  // namespace vard5
