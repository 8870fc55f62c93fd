#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The engine's keyword table (`vardcfg`): every setting of a job is a keyword that the engine
// asks of the table when it needs it. The table answers from the configuration file vard.cfg
// when the file gave a value, and otherwise asks on the console, offering the built-in default
// or the user's previous answer.
//
// The interactive engine's table has 40 keywords with values of up to 255 characters. The
// batch engine's build (util::build_variant().batch_keyword_table) has 39 keywords with values
// of up to 25 characters, its own defaults, every entry ready, and never reads a file or the
// console.
//
// The table is process-wide: it lives from the first tabini() to the end of the program, so
// that answers and statuses carry over from job to job.

namespace vard {

// How an entry is answered.
enum class EntryStatus : char {
    no_value = 'U',         // asked without offering a value
    default_offered = 'D',  // asked, offering the default
    ready = 'R',            // the value is used without asking
};

struct KeywordEntry {
    std::string keyword;       // 7 characters, upper case, blank-padded
    char type = 'C';           // 'C' text, 'I' integer, 'R' real
    std::string value;         // value_length() characters; "..." when no file gave one
    std::string default_text;  // value_length() characters: built-in, later the last answer
    EntryStatus status = EntryStatus::no_value;
    std::string description;   // 37 characters: the prompt text
    std::string help;          // 60 characters: shown for the answer "?"
    // The text the table last handed to the engine for this entry, and the last value that was
    // refused (by the engine, by the table's own conversion, or as a bad configuration record);
    // the refused value is named on standard error when the console input ends while this entry
    // is asked again. Both without leading and trailing blanks; empty while there is none.
    std::string last_given;
    std::string refused;
    // Why the engine refused the value, where the value alone does not tell (explain_refusal());
    // named on standard error before the refused value. Empty while there is none.
    std::string refusal_cause;
    // Whether the configuration file gave the entry a value.
    bool from_file = false;

    // Both store the text cut or blank-padded to value_length().
    void set_value(std::string_view text);
    void set_default(std::string_view text);
};

// The length of a ctable() result unless the caller asks for another.
inline constexpr std::size_t answer_length = 255;

// Number of keywords (40, or 39 in the batch build) and length of a value (255, or 25).
std::size_t keyword_count();
std::size_t value_length();

// The entries in table order (entry number n is element n - 1); empty before tabini().
const std::vector<KeywordEntry>& vardcfg();
// The entry of a keyword, for callers that change values and statuses between questions.
// An unknown keyword ends the program as in ctable().
KeywordEntry& table_entry(std::string_view keyword);

// Entry number 1..N of the keyword (compared without trailing blanks, case significant);
// 0 when the table has no such keyword.
int itable(std::string_view keyword);

// The keyword's value as text of `length` characters, left-justified and blank-padded, or the
// answer as typed. A nonzero flag says that the value the caller received last time was not
// acceptable: the table prints " Invalid input parameter  " and the keyword, clears the flag
// and asks again without a default. A keyword the table does not know prints the same line
// and ends the program with a failure status (the batch build prints nothing).
// At the end of the console input while a question waits the program ends with exit status 2.
std::string ctable(std::string_view keyword, int& flag, std::size_t length = answer_length);
// The keyword's value as a number; flag, unknown keywords and the end of the input as above.
double rtable(std::string_view keyword, int& flag);

// Loads the built-in table on the first call and reads the next block of the configuration
// file on every call that finds it open on `channel`. `system_name` ("UNIXGNU" or "IBMMSC ")
// chooses where the file is looked for after the current directory. The batch build reloads
// its built-in table on every call and uses neither argument.
void tabini(int channel, std::string_view system_name);

// Refuses the keyword's last value as the flag of ctable and rtable does, for an engine phase
// that finds the value unusable only later: the " Invalid input parameter  " line, and the
// entry is asked again without a default the next time the engine asks for it.
void refuse_value(std::string_view keyword);

// Says why the engine refuses the value it received last for the keyword, where the value alone
// does not tell (a file that cannot be written): the cause is a console line now, and is kept
// with the refusal, so that standard error names it too when the console input ends at the
// question asked again. The caller then refuses the value through the flag of ctable or rtable,
// or refuse_value(). The batch build, which has no console, only keeps it.
void explain_refusal(std::string_view keyword, std::string cause);

// Tells the table that the engine starts its next job. The configuration file answers the
// questions of the first job: when the console input ends at a question of a later job,
// standard error says so with the job's number instead of naming vard.cfg.
void start_next_job();

// True when the name leads to the configuration file that the table read (the same file on
// the same device, whatever the name); false while no file was read.
bool names_configuration_file(const std::string& name);

// Forgets the table and the configuration file's reading state and closes the file, as at the
// start of the program (for tests).
void reset_keyword_table();

// Thrown by the batch build when a keyword has no usable value: the caller rejected it, it
// does not convert to a number, or it is not ready. The batch engine has no one to ask.
class KeywordUnanswerable : public std::runtime_error {
public:
    explicit KeywordUnanswerable(std::string_view keyword);
};

}  // namespace vard
