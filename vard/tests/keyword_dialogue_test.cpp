/*
 * Plays the console dialogue of the keyword engine in each child started by EXPECT_EXIT.
 * start_engine gives the child a fresh directory and a scripted standard input, tabini sets up the
 * table, and ask_all turns a list of Ask into explain_refusal, ctable and rtable calls and prints
 * each result with its returned flag. The expected text is built from the same layout as the
 * engine's prompts, help blocks and results, and it must match character for character. The cases
 * cover defaults and remembered answers, help on a question mark, refusals through the flag,
 * entries that are already ready, end of input (exit code 2) and unknown keywords (exit code 1).
 */
#include <cstdio>
#include <string>
#include <vector>

#include "keyword_table.hpp"
#include "support/console.hpp"
#include "test_support/text_shape.hpp"

// The console dialogue of the interactive keyword table, played in death-test children that
// start without a configuration file and answer from a file on standard input.

namespace vard {
namespace {

using testing_support::invalid_line;
using testing_support::not_found_line;

// Callers keep the text no longer than the length, because length - text.size() is unsigned.
std::string blanks(std::size_t count) { return std::string(count, ' '); }
// Left-justifies the text in a field of the given width, as the engine lays out its prompts and
// results.
std::string padded(const std::string& text, std::size_t length) { return text + blanks(length - text.size()); }

// The prompt of a question that offers a default: the description in 37 columns and the
// default's first 12 characters in brackets.
std::string offered(const std::string& description, const std::string& default_text) {
    // For example, NSKIP1 with the default "   0" shows one blank, the description in 37 columns,
    // then " [    0        ] : ".
    std::string line(1, ' ');
    line += padded(description, 37);
    return line + " [ " + padded(default_text, 12) + "] : ";
}
// The prompt of a question without a default.
std::string bare(const std::string& description) {
    std::string line(1, ' ');
    line += padded(description, 37);
    // " [ " plus 12 default columns plus "] " is 17 characters, so the colon lines up with the
    // colon of a prompt that offers a default.
    return line + blanks(17) + ": ";
}

// Dashed lines frame each help block above and below.
const std::string dashes = "   - - - - - - - - - - - - - - - - - - - - - - - - - \n";
// The keyword is padded to 7 columns, the type letter is I, C or R, the default is padded to 12
// columns and the help text to 60.
std::string help_block(const std::string& keyword, char type, const std::string& default_text,
                       const std::string& help) {
    return dashes + "      Parameter  " + padded(keyword, 7) + "   Type  " + type + "   Default value    " +
           padded(default_text, 12) + "\n      " + padded(help, 60) + "\n" + dashes;
}

// These descriptions and help texts must equal the engine's table entries exactly, because the
// expected output is compared in full.
const std::string nskip1 = "No of start points to skip";
const std::string output = "Output file";
const std::string input1 = "Input data, first file";
const std::string nreal = "Number of points in real space";
const std::string rmax = "Rmax for evaluating p(r)";
const std::string deviat = "Default input errors level";
const std::string nskip1_help = "Number of points to skip in the beginning of data stream";
const std::string nreal_help = "p(r) is specified on NREAL knots; CR accepts the default";
const std::string rmax_help = "Upper boundary of the range where non-zero p(r) is expected";

// One question of the engine: a text of `length` characters (ctable) or a number (rtable). A
// cause is given for the refusal (explain_refusal) before the question is asked with its flag.
struct Ask {
    std::string keyword;
    bool number = false;
    // Handed to ctable or rtable by reference. A nonzero value (1 and 2 appear here) refuses the
    // remembered answer, so the engine prints the invalid line and asks again without a default;
    // the returned flag is then 0.
    int flag = 0;
    // ctable pads or cuts its result to this many characters.
    std::size_t length = 20;
    // When not empty, it is passed to explain_refusal before the question is asked.
    std::string cause{};
};

struct DialogueCase {
    std::string name;
    std::vector<Ask> asks;
    // The whole standard input of the child, one line per answer; the case fails if the child
    // reads past its end.
    std::string answers;
    std::string printed;  // after the line of the missing configuration file
};

// What the child prints after each question: the result and the flag on return.
std::string text_result(const std::string& text, std::size_t length = 20) {
    // Mirrors the "=[%s] %d" line of ask_all with a returned flag of 0, so the result of ctable is
    // blank-padded to the result length.
    return "=[" + padded(text, length) + "] 0\n";
}
// %.15g prints whole numbers without a point, so 51.0 becomes "51" and 1e-3 becomes "0.001".
std::string number_result(const std::string& number) { return "=" + number + " 0\n"; }

void ask_all(const std::vector<Ask>& asks) {
    // The order matters: a cause is printed before the question that asks again after the refusal.
    for (const Ask& ask : asks) {
        if (!ask.cause.empty()) explain_refusal(ask.keyword, ask.cause);
        // A copy, because ctable and rtable write the flag back, and the printed flag shows what
        // they returned.
        int flag = ask.flag;
        char line[600];
        if (ask.number) {
            const double number = rtable(ask.keyword, flag);
            std::snprintf(line, sizeof line, "=%.15g %d\n", number, flag);
        } else {
            const std::string text = ctable(ask.keyword, flag, ask.length);
            std::snprintf(line, sizeof line, "=[%s] %d\n", text.c_str(), flag);
        }
        testing_support::print(line);
    }
}

void run_cases(const std::vector<DialogueCase>& cases) {
    for (const DialogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so no vard.cfg or file from an earlier case is seen.
        const std::string directory = testing_support::make_directory("cwd");
        // The child's captured output must equal the line about the missing configuration file
        // followed by the case's text, with nothing more.
        EXPECT_EXIT(
            {
                testing_support::start_engine(directory, c.answers);
                tabini(8, "UNIXGNU");
                ask_all(c.asks);
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(not_found_line + c.printed));
    }
}

TEST(TextDialogueDeathTest, AnswersAndDefaults) {
    const std::string thirty(30, 'x');
    // Worked example from the leading-blanks case: at a question without a default, "  d.dat" is
    // returned as typed and offered as "  d.dat", but a blank answer to that offer returns
    // "d.dat". A 25-character answer is remembered, while a 30-character one is used once and the
    // old default stays.
    run_cases({
        {"blank answer gives the default without its leading blanks",
         {{"NSKIP1"}, {"NSKIP1"}},
         "\n\n",
         offered(nskip1, "   0") + text_result("0") + offered(nskip1, "   0") + text_result("0")},
        {"answer becomes the next default",
         {{"OUTPUT"}, {"OUTPUT"}},
         "my.out\n\n",
         offered(output, "vard.out") + text_result("my.out") + offered(output, "my.out") + text_result("my.out")},
        {"answer is returned as typed and remembered without trailing blanks",
         {{"OUTPUT"}, {"OUTPUT"}},
         "a b   \n\n",
         offered(output, "vard.out") + text_result("a b") + offered(output, "a b") + text_result("a b")},
        {"answer that begins with a blank counts as blank",
         {{"OUTPUT"}},
         " other.out\n",
         offered(output, "vard.out") + text_result("vard.out")},
        {"answer of 25 characters is remembered",
         {{"OUTPUT", false, 0, 40}, {"OUTPUT", false, 0, 40}},
         std::string(25, 'y') + "\n\n",
         offered(output, "vard.out") + text_result(std::string(25, 'y'), 40) +
             offered(output, std::string(12, 'y')) + text_result(std::string(25, 'y'), 40)},
        {"answer of 30 characters is used once",
         {{"OUTPUT", false, 0, 40}, {"OUTPUT", false, 0, 40}},
         thirty + "\n\n",
         offered(output, "vard.out") + text_result(thirty, 40) + offered(output, "vard.out") +
             text_result("vard.out", 40)},
        {"answer cut to the result length",
         {{"OUTPUT", false, 0, 5}},
         "abcdefgh\n",
         offered(output, "vard.out") + text_result("abcde", 5)},
        {"result of the engine's length",
         {{"OUTPUT", false, 0, answer_length}},
         "\n",
         offered(output, "vard.out") + text_result("vard.out", answer_length)},
        {"question without a default remembers the answer",
         {{"INPUT1"}, {"INPUT1"}},
         "data.dat\n\n",
         bare(input1) + text_result("data.dat") + offered(input1, "data.dat") + text_result("data.dat")},
        {"blank answer to a question without a default",
         {{"INPUT1"}, {"INPUT1"}},
         "\n\n",
         bare(input1) + text_result("") + offered(input1, "") + text_result("")},
        {"question without a default remembers leading blanks",
         {{"INPUT1"}, {"INPUT1"}},
         "  d.dat\n\n",
         bare(input1) + text_result("  d.dat") + offered(input1, "  d.dat") + text_result("d.dat")},
        {"long answer to a question without a default is used once",
         {{"INPUT1", false, 0, 40}, {"INPUT1", false, 0, 40}},
         thirty + "\nz\n",
         bare(input1) + text_result(thirty, 40) + bare(input1) + text_result("z", 40)},
    });
}

TEST(TextDialogueDeathTest, HelpAndRejectedValues) {
    // The help block appears on any answer that starts with '?', and the question is asked again.
    // A nonzero flag at the first question prints the invalid line and a bare prompt before any
    // answer is read. A cause is printed with a leading blank on its own line ahead of the invalid
    // line.
    run_cases({
        {"question mark shows the help and asks again",
         {{"NSKIP1"}},
         "?\n7\n",
         offered(nskip1, "   0") + help_block("NSKIP1", 'I', "   0", nskip1_help) + offered(nskip1, "   0") +
             text_result("7")},
        {"answer beginning with a question mark shows the help whatever follows",
         {{"NSKIP1"}},
         "?what is this\n\n",
         offered(nskip1, "   0") + help_block("NSKIP1", 'I', "   0", nskip1_help) + offered(nskip1, "   0") +
             text_result("0")},
        {"help without a default",
         {{"INPUT1"}},
         "?\nx.dat\n",
         bare(input1) +
             help_block("INPUT1", 'C', "", "ASCII file with experimental data: s, i(s), er(s)") +
             bare(input1) + text_result("x.dat")},
        {"rejected value is asked again without a default and the flag cleared",
         {{"NSKIP1", false, 1}},
         "3\n",
         invalid_line("NSKIP1") + bare(nskip1) + text_result("3")},
        {"answer rejected by the caller is asked again",
         {{"OUTPUT"}, {"OUTPUT", false, 2}, {"OUTPUT"}},
         "/no/such/dir/x\ngood.out\n\n",
         offered(output, "vard.out") + text_result("/no/such/dir/x") + invalid_line("OUTPUT") + bare(output) +
             text_result("good.out") + offered(output, "good.out") + text_result("good.out")},
        {"the cause of a refusal comes before the question asked again",
         {{"OUTPUT"}, {"OUTPUT", false, 1, 20, "The output file cannot be written here"}},
         "/no/such/dir/x\ngood.out\n",
         offered(output, "vard.out") + text_result("/no/such/dir/x") + " The output file cannot be written here\n" +
             invalid_line("OUTPUT") + bare(output) + text_result("good.out")},
    });
}

TEST(NumberDialogueDeathTest, AnswersAndDefaults) {
    // At an offered default, the field is converted as a whole: blanks inside "1 e-3" are accepted
    // and the text is remembered as typed. At a question without a default, the first number is
    // read free-form, past blank lines and before words or a comma, and it is remembered in the
    // form "  0.5100E+02".
    run_cases({
        {"blank answer converts the default",
         {{"NREAL", true}},
         "\n",
         offered(nreal, "  51") + number_result("51")},
        {"number answered at an offered default is remembered as typed",
         {{"NREAL", true}, {"NREAL", true}},
         "51\n\n",
         offered(nreal, "  51") + number_result("51") + offered(nreal, "51") + number_result("51")},
        {"exponent and blanks within the first twelve columns",
         {{"DEVIAT", true}, {"DEVIAT", true}},
         "1 e-3\n\n",
         offered(deviat, "  0.0") + number_result("0.001") + offered(deviat, "1 e-3") + number_result("0.001")},
        {"whole number without a point",
         {{"DEVIAT", true}},
         "12\n",
         offered(deviat, "  0.0") + number_result("12")},
        {"question without a default reads a free-form number",
         {{"RMAX", true}, {"RMAX", true}},
         "51\n\n",
         bare(rmax) + number_result("51") + offered(rmax, "  0.5100E+02") + number_result("51")},
        {"free-form number after blank lines",
         {{"RMAX", true}},
         "\n   \n2.5 more\n",
         bare(rmax) + number_result("2.5")},
        {"free-form number with a comma",
         {{"RMAX", true}},
         "7,\n",
         bare(rmax) + number_result("7")},
    });
}

TEST(NumberDialogueDeathTest, HelpAndInvalidAnswers) {
    const std::string rmax_help_block = help_block("RMAX", 'R', "", rmax_help);
    // The two kinds of question fail differently. At an offered default, a field that does not
    // convert, including "5 junk" and "inf", gives the invalid line and a bare prompt. A free-form
    // read that finds no value, including ",", "/" and "nan", shows the help block and asks again.
    run_cases({
        {"question mark shows the help",
         {{"NREAL", true}},
         "?\n\n",
         offered(nreal, "  51") + help_block("NREAL", 'I', "  51", nreal_help) + offered(nreal, "  51") +
             number_result("51")},
        {"answer that does not convert is rejected and asked without a default",
         {{"NREAL", true}, {"NREAL", true}},
         "abc\n7\n\n",
         offered(nreal, "  51") + invalid_line("NREAL") + bare(nreal) + number_result("7") +
             offered(nreal, "  0.7000E+01") + number_result("7")},
        {"words after the number spoil the field",
         {{"NREAL", true}},
         "5 junk\n5\n",
         offered(nreal, "  51") + invalid_line("NREAL") + bare(nreal) + number_result("5")},
        {"infinity is not a value",
         {{"NREAL", true}},
         "inf\n9\n",
         offered(nreal, "  51") + invalid_line("NREAL") + bare(nreal) + number_result("9")},
        {"unreadable free-form answer shows the help and asks again",
         {{"RMAX", true}},
         "abc\n3\n",
         bare(rmax) + rmax_help_block + bare(rmax) + number_result("3")},
        {"null value, slash and not-a-number are no answer",
         {{"RMAX", true}},
         ",\n/\nnan\n4\n",
         bare(rmax) + rmax_help_block + bare(rmax) + rmax_help_block + bare(rmax) + rmax_help_block + bare(rmax) +
             number_result("4")},
        {"rejected number is asked again without a default",
         {{"NREAL", true, 1}},
         "33\n",
         invalid_line("NREAL") + bare(nreal) + number_result("33")},
    });
}

TEST(DialogueDeathTest, ReadyEntryIsNotAsked) {
    const std::string directory = testing_support::make_directory("cwd");
    // An entry marked ready is returned without a prompt: "  run.out" comes back without its
    // leading blanks. A ready value that does not convert, such as "wide" for RMAX, is refused,
    // and the answer "12" is read from the console.
    EXPECT_EXIT(
        {
            testing_support::start_engine(directory, "12\n");
            tabini(8, "UNIXGNU");
            KeywordEntry& output_entry = table_entry("OUTPUT");
            output_entry.set_value("  run.out");
            output_entry.status = EntryStatus::ready;
            KeywordEntry& nreal_entry = table_entry("NREAL");
            nreal_entry.set_value("61");
            nreal_entry.status = EntryStatus::ready;
            KeywordEntry& rmax_entry = table_entry("RMAX");
            rmax_entry.set_value("wide");
            rmax_entry.status = EntryStatus::ready;
            ask_all({{"OUTPUT"}, {"NREAL", true}, {"RMAX", true}});
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        testing::Eq(not_found_line + text_result("run.out") + number_result("61") + invalid_line("RMAX") +
                    bare(rmax) + number_result("12")));
}

TEST(DialogueDeathTest, EndOfInputEndsTheProgram) {
    struct EndCase {
        std::string name;
        std::vector<Ask> asks;
        std::string answers;
        std::string printed;
    };
    const std::string cause = "The output file \"no/x\" cannot be written: the folder \"no\" does not exist";
    // The lines printed when a value refused with a cause is asked again: the cause, the invalid
    // line and the bare prompt.
    const std::string refused_with_cause = " " + cause + "\n" + invalid_line("OUTPUT") + bare(output);
    // When input ends at a question, the child exits with code 2 after "End of file on channel 5".
    // If the refused value had a cause, standard error repeats the cause before "Invalid input
    // parameter" with the value in brackets. In the last case, the refused "other.out" has no
    // cause of its own, so only the invalid-parameter line appears.
    const std::vector<EndCase> cases = {
        {"text question", {{"OUTPUT"}}, "", offered(output, "vard.out")},
        {"number question", {{"NREAL", true}}, "", offered(nreal, "  51")},
        {"free-form number after blank lines", {{"RMAX", true}}, "\n\n", bare(rmax)},
        // Standard error names the cause, then the refused value.
        {"text refused with a cause",
         {{"OUTPUT"}, {"OUTPUT", false, 1, 20, cause}},
         "no/x\n",
         offered(output, "vard.out") + text_result("no/x") + refused_with_cause + cause +
             "\nInvalid input parameter OUTPUT [no/x]\n"},
        {"number refused with a cause",
         {{"RMAX", true}, {"RMAX", true, 1, 20, "The range does not fit"}},
         "5\n",
         bare(rmax) + number_result("5") + " The range does not fit\n" + invalid_line("RMAX") + bare(rmax) +
             "The range does not fit\nInvalid input parameter RMAX [5]\n"},
        // The cause belongs to the value it was given for: a later refusal has its own.
        {"cause forgotten once the question is answered",
         {{"OUTPUT"}, {"OUTPUT", false, 1, 20, cause}, {"OUTPUT", false, 1}},
         "no/x\nother.out\n",
         offered(output, "vard.out") + text_result("no/x") + refused_with_cause + text_result("other.out") +
             invalid_line("OUTPUT") + bare(output) + "Invalid input parameter OUTPUT [other.out]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = testing_support::make_directory("cwd");
        EXPECT_EXIT(
            {
                testing_support::start_engine(directory, c.answers);
                tabini(8, "UNIXGNU");
                ask_all(c.asks);
                std::exit(0);
            },
            testing::ExitedWithCode(2), testing::Eq(not_found_line + c.printed + "End of file on channel 5\n"));
    }
}

// The text as an extended regular expression that matches it at the end of the output.
std::string at_the_end(const std::string& text) { return test_support::regex_quoted(text) + "$"; }

// vard.cfg answers the questions of the first job. When the console input ends at a question of
// a later job, standard error names the question and the job, not the file.
TEST(DialogueDeathTest, EndOfInputInALaterJob) {
    // Each case pairs a number of start_next_job calls with the message expected before the
    // end-of-file line: job 2 follows one call and job 3 follows two.
    const struct {
        std::string name;
        bool with_configuration;
        int later_jobs;  // jobs started after the first
        std::string said;
    } cases[] = {
        {"first job", true, 0, "No value for RMAX in vard.cfg\n"},
        {"second job", true, 1, "The console input ended at the question for RMAX (job 2)\n"},
        {"third job", true, 2, "The console input ended at the question for RMAX (job 3)\n"},
        // Without vard.cfg every answer comes from the console, in every job alike.
        {"second job without vard.cfg", false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = testing_support::make_directory("cwd");
        if (c.with_configuration) {
            // This vard.cfg sets NSKIP1 and NEXTJOB but not RMAX, so the RMAX question goes to the
            // empty console input in every case.
            testing_support::write_file(directory + "vard.cfg", "jobs\nNSKIP1   [ 0 ]\nNEXTJOB  [ Y ]\n");
        }
        // Only the end of the output is pinned by the anchored regex, so text printed earlier does
        // not affect the result.
        EXPECT_EXIT(
            {
                testing_support::start_engine(directory, "");
                tabini(8, "UNIXGNU");
                for (int job = 0; job < c.later_jobs; ++job) start_next_job();
                ask_all({{"RMAX", true}});
                std::exit(0);
            },
            testing::ExitedWithCode(2),
            testing::ContainsRegex(at_the_end(bare(rmax) + c.said + "End of file on channel 5\n")));
    }
}

TEST(DialogueDeathTest, UnknownKeywordEndsTheProgramWithAFailure) {
    const std::string directory = testing_support::make_directory("cwd");
    // Each ask is a captureless lambda stored as a plain function pointer, and each one asks for a
    // keyword the table does not hold. "nreal" is refused although "NREAL" is known.
    const struct {
        std::string name;
        void (*ask)();
    } cases[] = {
        {"ctable", [] { int flag = 0; ctable("NOSUCH", flag); }},
        {"rtable", [] { int flag = 0; rtable("nreal", flag); }},
        {"table_entry", [] { table_entry("PLOT"); }},
    };
    // Indexed in parallel with cases: each unknown keyword prints its invalid line and ends the
    // child with code 1.
    const std::string expected[] = {invalid_line("NOSUCH"), invalid_line("nreal"), invalid_line("PLOT")};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EXIT(
            {
                testing_support::start_engine(directory, "");
                tabini(8, "UNIXGNU");
                cases[i].ask();
                std::exit(0);
            },
            testing::ExitedWithCode(1), testing::Eq(not_found_line + expected[i]));
    }
}

}  // namespace
}  // namespace vard
