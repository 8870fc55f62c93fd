/*
 * Checks how tabini reads vard.cfg at start-up and how it then fills the keyword table. Each test
 * writes a configuration file into a fresh directory. A death-test child then starts the engine
 * there, calls tabini, prints chosen entries with describe and exits 0. The whole standard output
 * must equal text rebuilt by the helpers padded, record, file_text, title_echo, error_line and
 * listing, followed by the expected describe lines. The second part sets VARD to another folder
 * and checks that the engine finds the file there, asks the dialogue question, and what the answer
 * changes.
 */
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "keyword_table.hpp"
#include "support/console.hpp"

// Reading vard.cfg at the engine's start, played in death-test children with a current
// directory of their own.

namespace vard {
namespace {

using testing_support::describe;
using testing_support::not_found_line;

// The keywords in the order the listing prints them. listing reads them in pairs as keywords[i]
// and keywords[i + 1], so the count must stay even; the 40 names give 20 listing lines.
const std::vector<std::string> keywords = {
    "PRINTER", "EXPERT", "INPUT1", "INPUT2", "NSKIP1", "NSKIP2", "OUTPUT", "ISCALE", "DEVIAT", "COEF",
    "LKERN",   "JOBTYP", "RMIN",   "RMAX",   "LZRMIN", "LZRMAX", "FORFAC", "KERNEL", "RAD56",  "IDET",
    "NREAL",   "ALPHA",  "FWHM1",  "FWHM2",  "AH1",    "AH2",    "LH1",    "LH2",    "AW1",    "AW2",
    "LW1",     "LW2",    "SPOT1",  "SPOT2",  "PLOINP", "PLOALPH", "PLORES", "EVAERR", "PLOERR", "NEXTJOB"};

const std::string title = "Configuration of the test runs";

// Cuts text to length, then pads it with blanks to length. For example, padded("NSKIP1", 8) gives
// "NSKIP1" and two blanks, and a 30-character value padded to 25 keeps its first 25 characters.
// std::min keeps the blank count at zero instead of wrapping when text is the longer one.
std::string padded(const std::string& text, std::size_t length) {
    return text.substr(0, length) + std::string(length - std::min(length, text.size()), ' ');
}

// A configuration record: the keyword in columns 1-8, then the rest.
std::string record(const std::string& keyword, const std::string& rest) { return padded(keyword, 8) + rest; }

// The title is the first line, and each record follows on its own line. Every line, the last
// included, ends in a newline, as a complete file would.
std::string file_text(const std::vector<std::string>& records) {
    std::string text = title + "\n";
    for (const std::string& line : records) text += line + "\n";
    return text;
}

// The title as the table shows it: after an empty line, in 77 columns.
std::string title_echo() { return "\n " + padded(title, 77) + "\n"; }

// The record number is right-aligned in 11 columns. In the cases below it equals the bad record's
// place after the title line, so a bad first record gives 1.
std::string error_line(int record_number) {
    char line[80];
    std::snprintf(line, sizeof line, "  Error reading %11d th line of configuration file\n", record_number);
    return line;
}

// The listing of the table after the first block: two entries a line, each value in 25 columns
// ("..." for an entry the file gave no value).
std::string listing(const std::map<std::string, std::string>& values) {
    // Each entry takes 1 + 7 + 5 + 25 = 38 columns, so a line of two entries is 76 columns. Seven
    // columns fit the longest keywords, such as PLOALPH and NEXTJOB, and a longer value is cut to
    // 25.
    std::string text;
    for (std::size_t i = 0; i < keywords.size(); i += 2) {
        for (std::size_t j = i; j < i + 2; ++j) {
            const auto found = values.find(keywords[j]);
            text += ' ';
            text += padded(keywords[j], 7);
            text += std::string(5, ' ');
            text += padded(found == values.end() ? "..." : found->second, 25);
        }
        text += "\n";
    }
    return text;
}

// One run_cases scenario. The child's whole standard output must be printed followed by entries,
// with nothing before, between or after.
struct FileCase {
    std::string name;
    std::string content;                // the whole of vard.cfg
    std::vector<std::string> shown;     // the entries the child prints after reading
    std::string printed;                // the console, before the entries
    std::string entries;                // the printed entries
};

// Each case gets its own "cwd" directory and file, and a child that starts the engine with no
// console answers. calls sets how many times tabini runs before the entries are described, so
// later blocks of one file can be tested.
void run_cases(const std::vector<FileCase>& cases, int calls = 1) {
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = testing_support::make_directory("cwd");
        testing_support::write_file(directory + "vard.cfg", c.content);
        // A child per case keeps the engine's table, the open file and the current directory from
        // carrying over into the next case.
        EXPECT_EXIT(
            {
                testing_support::start_engine(directory, "");
                for (int call = 0; call < calls; ++call) tabini(8, "UNIXGNU");
                for (const std::string& keyword : c.shown) testing_support::print(describe(keyword));
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(c.printed + c.entries));
    }
}

// Blanks around a bracketed value are dropped. A later record of a keyword replaces an earlier
// one. The keyword may be followed by any number of blanks, as in the KERNEL line with 11 columns
// before its bracket. Text after the closing bracket, a second "]", a carriage return or 500
// trailing characters do not spoil a record. A blank value such as NSKIP2's leaves the entry at
// its default.
TEST(ConfigurationFileDeathTest, TakesValuesWithAndWithoutBlanks) {
    run_cases({
        {"values trimmed, entries ready",
         file_text({record("NSKIP1", "[ 5 ]"), record("OUTPUT", "[out.txt]"), record("INPUT1", "[  my data.dat  ]"),
                    record("NEXTJOB", "[ N ]")}),
         {"NSKIP1", "OUTPUT", "INPUT1", "NEXTJOB", "PRINTER", "RMAX"},
         title_echo() + listing({{"NSKIP1", "5"}, {"OUTPUT", "out.txt"}, {"INPUT1", "my data.dat"}, {"NEXTJOB", "N"}}),
         "NSKIP1 R [5] [   0]\nOUTPUT R [out.txt] [vard.out]\nINPUT1 R [my data.dat] []\nNEXTJOB R [N] [  No]\n"
         "PRINTER D [...] [postscr]\nRMAX U [...] []\n"},
        {"a later record of the same keyword wins",
         file_text({record("NREAL", "[ 31 ]"), record("NREAL", "[ 41 ]"), record("NEXTJOB", "[ N ]")}),
         {"NREAL"},
         title_echo() + listing({{"NREAL", "41"}, {"NEXTJOB", "N"}}),
         "NREAL R [41] [  51]\n"},
        {"good records of every shape",
         file_text({record("NSKIP1", "[2.5]"), record("NSKIP2", "[    ]"), record("IDET", "[ 1 ] two-dimensional"),
                    record("RMIN", "[1.5]]"), record("EXPERT", "[ none ] [x]"), record("PRINTER", "[ gif ]\r"),
                    record("OUTPUT", "[ long.out ]") + std::string(500, 'x'), "KERNEL     [ k.bin ]",
                    record("SPOT1", "[ a ]"), record("NEXTJOB", "[ Y ]")}),
         {"NSKIP1", "NSKIP2", "IDET", "RMIN", "EXPERT", "PRINTER", "OUTPUT", "KERNEL", "SPOT1"},
         title_echo() + listing({{"NSKIP1", "2.5"}, {"IDET", "1"}, {"RMIN", "1.5"}, {"EXPERT", "none"},
                                 {"PRINTER", "gif"}, {"OUTPUT", "long.out"}, {"KERNEL", "k.bin"}, {"SPOT1", "a"},
                                 {"NEXTJOB", "Y"}}),
         "NSKIP1 R [2.5] [   0]\nNSKIP2 D [...] [   0]\nIDET R [1] [   0]\nRMIN R [1.5] [   0.0]\n"
         "EXPERT R [none] [none]\nPRINTER R [gif] [postscr]\nOUTPUT R [long.out] [vard.out]\n"
         "KERNEL R [k.bin] [kern.bin]\nSPOT1 R [a] []\n"},
        {"the listing shows the first 25 characters of a value",
         file_text({record("INPUT1", "[ " + std::string(30, 'd') + " ]"), record("NEXTJOB", "[ N ]")}),
         {"INPUT1"},
         title_echo() + listing({{"INPUT1", std::string(30, 'd')}, {"NEXTJOB", "N"}}),
         "INPUT1 R [" + std::string(30, 'd') + "] []\n"},
        {"title longer than 77 columns is shown cut",
         title + std::string(80, 't') + "\n" + record("NEXTJOB", "[ N ]") + "\n",
         {},
         "\n " + padded(title + std::string(80, 't'), 77) + "\n" + listing({{"NEXTJOB", "N"}}),
         ""},
    });
}

// Each of the 11 bad records adds one error line and leaves its entry as the built-in table had
// it. The reading still goes on to the NEXTJOB record. A wrongly written NEXTJOB ("[N]") does not
// stop the block, so NSKIP2 and the later NEXTJOB are read. The NSKIP1 after that NEXTJOB is left
// for the next block. A blank NEXTJOB value also stops the block but leaves NEXTJOB without a
// value.
TEST(ConfigurationFileDeathTest, ReportsAndSkipsMalformedRecords) {
    run_cases({
        {"every kind of bad record counts in the block",
         file_text({record("NSKIP1", "[5]"), "NSKIP1 [ 5 ]", record("nskip1", "[ 5 ]"), record("DEVIAT", "[ abc ]"),
                    record("RMAX", "[ 10.0 "), record("RMAX", "] 10 ["), record("NOSUCH", "[ 1 ]"), "",
                    record("RMAX", std::string(60, ' ') + "[ 3 ]"), record("RAD56", "[ inf ]"),
                    record("NREAL", "[ 1e999 ]"), record("NSKIP2", "[ 4 ]"), record("NEXTJOB", "[ N ]")}),
         {"NSKIP1", "DEVIAT", "RMAX", "RAD56", "NREAL", "NSKIP2"},
         title_echo() + error_line(1) + error_line(2) + error_line(3) + error_line(4) + error_line(5) +
             error_line(6) + error_line(7) + error_line(8) + error_line(9) + error_line(10) + error_line(11) +
             listing({{"NSKIP2", "4"}, {"NEXTJOB", "N"}}),
         "NSKIP1 D [...] [   0]\nDEVIAT D [...] [  0.0]\nRMAX U [...] []\nRAD56 D [...] [  0.0]\n"
         "NREAL D [...] [  51]\nNSKIP2 R [4] [   0]\n"},
        {"a malformed NEXTJOB record does not end the block",
         file_text({record("NEXTJOB", "[N]"), record("NSKIP2", "[ 3 ]"), record("NEXTJOB", "[ S ]"),
                    record("NSKIP1", "[ 9 ]")}),
         {"NSKIP2", "NEXTJOB", "NSKIP1"},
         title_echo() + error_line(1) + listing({{"NSKIP2", "3"}, {"NEXTJOB", "S"}}),
         "NSKIP2 R [3] [   0]\nNEXTJOB R [S] [  No]\nNSKIP1 D [...] [   0]\n"},
        {"a NEXTJOB record with a blank value ends the block",
         file_text({record("NEXTJOB", "[   ]"), record("NSKIP1", "[ 9 ]")}),
         {"NEXTJOB", "NSKIP1"},
         title_echo() + listing({}),
         "NEXTJOB D [...] [  No]\nNSKIP1 D [...] [   0]\n"},
    });
}

// Without a NEXTJOB record, the values read before the end stay in force, the bad NSKIP2 record is
// still reported, and no listing appears. NEXTJOB then offers "No" without the leading blanks of
// the built-in default. An empty file prints nothing at all, not even the title. A file with only
// a title prints the title but no listing.
TEST(ConfigurationFileDeathTest, EndOfTheFile) {
    run_cases({
        {"a file without NEXTJOB: values taken, no listing, NEXTJOB offered as No",
         file_text({record("NSKIP1", "[ 5 ]"), record("NSKIP2", "[5]")}),
         {"NSKIP1", "NEXTJOB"},
         title_echo() + error_line(2),
         "NSKIP1 R [5] [   0]\nNEXTJOB D [...] [No]\n"},
        {"an empty file: dialogue, NEXTJOB offered as No",
         "",
         {"NSKIP1", "NEXTJOB"},
         "",
         "NSKIP1 D [...] [   0]\nNEXTJOB D [...] [No]\n"},
        {"a title only",
         title + "\n",
         {"NEXTJOB"},
         title_echo(),
         "NEXTJOB D [...] [No]\n"},
    });
}

// The block ends after 40 records even with no NEXTJOB among them. NSKIP1 keeps its 40th value,
// and the 41st record (NSKIP2) is neither read nor listed.
TEST(ConfigurationFileDeathTest, BlockEndsAfterItsFortiethRecord) {
    std::vector<std::string> records;
    for (int i = 1; i <= 40; ++i) records.push_back(record("NSKIP1", "[ " + std::to_string(i) + " ]"));
    records.push_back(record("NSKIP2", "[ 2 ]"));
    run_cases({{"forty records",
                file_text(records),
                {"NSKIP1", "NSKIP2"},
                title_echo() + listing({{"NSKIP1", "40"}}),
                "NSKIP1 R [40] [   0]\nNSKIP2 D [...] [   0]\n"}});
}

// The second tabini call reads the next block silently, with no title or listing. NSKIP1 keeps its
// value from the first block. A third call finds the end of the file, so NEXTJOB shows the N it
// held but with status D and the default No.
TEST(ConfigurationFileDeathTest, LaterCallsReadTheFollowingBlocks) {
    const std::string content = file_text({record("NSKIP1", "[ 1 ]"), record("NEXTJOB", "[ Y ]"),
                                           record("NSKIP2", "[ 2 ]"), record("NEXTJOB", "[ N ]")});
    run_cases({{"two calls: the second block without a listing",
                content,
                {"NSKIP1", "NSKIP2", "NEXTJOB"},
                title_echo() + listing({{"NSKIP1", "1"}, {"NEXTJOB", "Y"}}),
                "NSKIP1 R [1] [   0]\nNSKIP2 R [2] [   0]\nNEXTJOB R [N] [  No]\n"}},
              2);
    run_cases({{"three calls: the end of the file offers NEXTJOB",
                content,
                {"NEXTJOB"},
                title_echo() + listing({{"NSKIP1", "1"}, {"NEXTJOB", "Y"}}),
                "NEXTJOB D [N] [No]\n"}},
              3);
}

TEST(ConfigurationFileDeathTest, UnreadableFileIsReportedAndTheBuiltInTableKept) {
    const std::string directory = testing_support::make_directory("cwd");
    ASSERT_EQ(mkdir((directory + "vard.cfg").c_str(), 0700), 0);
    EXPECT_EXIT(
        {
            testing_support::start_engine(directory, "");
            tabini(8, "UNIXGNU");
            testing_support::print(describe("NSKIP1") + describe("NEXTJOB"));
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        testing::Eq(error_line(1) + "NSKIP1 D [...] [   0]\nNEXTJOB D [...] [  No]\n"));
}

// ---------------------------------------------------------------------------------------
// The file in the folder named by VARD

const std::string dialogue_question = " Type D for dialogue mode, or C to continue  [   C   ] : ";

// answers is fed to the child's standard input for the dialogue question and any prompts.
// file_in_current_directory also puts own_content into the child's current directory.
struct FolderCase {
    std::string name;
    std::string folder_suffix;  // appended to the folder's name in VARD
    bool file_in_current_directory;
    std::string answers;
    std::string printed;
};

// In the lowercase "d" case, the answer chooses dialogue mode and drops the folder file's values.
// The blank line that follows answers the RMAX prompt, and the empty value reads as 0. The case
// with an empty suffix drops the separator before vard.cfg, so the file is not found. When the
// current directory has its own file, that file is used and no question is asked.
TEST(ConfigurationFolderDeathTest, FindsTheFileInTheFolderNamedByVard) {
    const std::string content = file_text({record("RMAX", "[ 120 ]"), record("NEXTJOB", "[ N ]")});
    const std::string own_content = file_text({record("NSKIP1", "[ 7 ]"), record("NEXTJOB", "[ N ]")});
    const std::string folder_listing = title_echo() + listing({{"RMAX", "120"}, {"NEXTJOB", "N"}});
    const std::string rmax_prompt = std::string(" ").append(padded("Rmax for evaluating p(r)", 37)) + " [ " +
                                    std::string(12, ' ') + "] : ";
    const FolderCase cases[] = {
        {"C keeps the file's values", "/", false, "C\n",
         folder_listing + dialogue_question + "RMAX R [120] []\nNEXTJOB R [N] [  No]\n=120\n"},
        {"any other answer keeps them", "/", false, "x\n",
         folder_listing + dialogue_question + "RMAX R [120] []\nNEXTJOB R [N] [  No]\n=120\n"},
        {"D: dialogue with the built-in defaults; RMAX offers a blank default that gives 0", "/", false, "d\n\n",
         folder_listing + dialogue_question + "RMAX D [...] []\nNEXTJOB D [...] [  No]\n" + rmax_prompt + "=0\n"},
        {"the name is appended without a separator", "", false, "",
         not_found_line + "RMAX U [...] []\nNEXTJOB D [...] [  No]\n"},
        {"the current directory comes first and asks nothing", "/", true, "",
         title_echo() + listing({{"NSKIP1", "7"}, {"NEXTJOB", "N"}}) + "RMAX U [...] []\nNEXTJOB R [N] [  No]\n"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A long folder name: the whole of it counts.
        const std::string folder = testing_support::make_directory(std::string(60, 'f'));
        testing_support::write_file(folder + "vard.cfg", content);
        const std::string directory = testing_support::make_directory("cwd");
        if (c.file_in_current_directory) testing_support::write_file(directory + "vard.cfg", own_content);
        // make_directory returns a path ending in a separator, so substr removes it. folder_suffix
        // then either restores the separator or leaves the folder name joined directly to the file
        // name.
        const std::string vard_variable = folder.substr(0, folder.size() - 1) + c.folder_suffix;
        EXPECT_EXIT(
            {
                testing_support::start_engine(directory, c.answers);
                setenv("VARD", vard_variable.c_str(), 1);
                tabini(8, "UNIXGNU");
                testing_support::print(describe("RMAX") + describe("NEXTJOB"));
                if (table_entry("RMAX").status != EntryStatus::no_value) {
                    int flag = 0;
                    testing_support::print("=" + std::to_string(static_cast<int>(rtable("RMAX", flag))) + "\n");
                }
                std::exit(0);
            },
            testing::ExitedWithCode(0), testing::Eq(c.printed));
    }
}

// With the "IBMMSC " system, tabini looks only in the current directory. It prints the not-found
// line and nothing from the VARD folder.
TEST(ConfigurationFolderDeathTest, TheWindowsBuildDoesNotLookInTheVardFolder) {
    const std::string folder = testing_support::make_directory("folder");
    testing_support::write_file(folder + "vard.cfg", file_text({record("NEXTJOB", "[ N ]")}));
    const std::string directory = testing_support::make_directory("cwd");
    EXPECT_EXIT(
        {
            testing_support::start_engine(directory, "");
            setenv("VARD", folder.c_str(), 1);
            tabini(8, "IBMMSC ");
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Eq(not_found_line));
}

// With no answer on standard input, reading the dialogue question meets end of file. The child
// then stops with exit code 2 instead of reaching std::exit(0).
TEST(ConfigurationFolderDeathTest, EndOfInputAtTheDialogueQuestionEndsTheProgram) {
    const std::string folder = testing_support::make_directory("folder");
    testing_support::write_file(folder + "vard.cfg", file_text({record("NEXTJOB", "[ N ]")}));
    const std::string directory = testing_support::make_directory("cwd");
    EXPECT_EXIT(
        {
            testing_support::start_engine(directory, "");
            setenv("VARD", folder.c_str(), 1);
            tabini(8, "UNIXGNU");
            std::exit(0);
        },
        testing::ExitedWithCode(2),
        testing::Eq(title_echo() + listing({{"NEXTJOB", "N"}}) + dialogue_question + "End of file on channel 5\n"));
}

// The answer D, given once, holds for the second tabini call as well: that call asks nothing more.
// Both NSKIP1 (3 in the first block) and NSKIP2 (2 in the second block) are left at their built-in
// defaults.
TEST(ConfigurationFolderDeathTest, DialogueModeStaysForLaterCalls) {
    const std::string folder = testing_support::make_directory("folder");
    testing_support::write_file(folder + "vard.cfg",
                                file_text({record("NSKIP1", "[ 3 ]"), record("NEXTJOB", "[ Y ]"),
                                           record("NSKIP2", "[ 2 ]"), record("NEXTJOB", "[ N ]")}));
    const std::string directory = testing_support::make_directory("cwd");
    EXPECT_EXIT(
        {
            testing_support::start_engine(directory, "D\n");
            setenv("VARD", folder.c_str(), 1);
            tabini(8, "UNIXGNU");
            tabini(8, "UNIXGNU");
            testing_support::print(describe("NSKIP1") + describe("NSKIP2"));
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        testing::Eq(title_echo() + listing({{"NSKIP1", "3"}, {"NEXTJOB", "Y"}}) + dialogue_question +
                    "NSKIP1 D [...] [   0]\nNSKIP2 D [...] [   0]\n"));
}

}  // namespace
}  // namespace vard
