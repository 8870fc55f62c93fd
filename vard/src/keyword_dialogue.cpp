#include <cmath>
#include <limits>
#include <string>

#include "keyword_table_state.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

// The interactive engine's answers: ready entries give their value, the others are asked on the
// console, offering the default when the entry has one.

namespace vard::detail {

namespace {

// An answer longer than this is used once but does not become the next default.
constexpr int longest_remembered_answer = 25;
constexpr std::size_t shown_default_length = 12;

const std::string_view dashed_line = "  - - - - - - - - - - - - - - - - - - - - - - - - - ";

// The prompt, 57 columns without a line end: the description and either the default's first
// 12 characters in brackets or blanks.
void write_prompt(const KeywordEntry& entry) {
    std::string line = " " + entry.description;
    if (entry.status == EntryStatus::default_offered) {
        line += " [ " + util::fixed_text(entry.default_text, shown_default_length) + "] : ";
    } else {
        line += std::string(17, ' ') + ": ";
    }
    util::write_record(util::console_output, "(A,$)", {line});
}

void write_help_block(const KeywordEntry& entry) {
    util::write_list(util::console_output, {dashed_line});
    const std::string type(1, entry.type);
    const std::string shown_default = util::fixed_text(entry.default_text, shown_default_length);
    util::write_record(util::console_output,
                       "('      Parameter  ', A, '   Type  ',A,'   Default value    ',A)",
                       {entry.keyword, type, shown_default});
    util::write_record(util::console_output, "(A)", {"      " + entry.help});
    util::write_list(util::console_output, {dashed_line});
}

void write_error_line(const std::string& line) { util::write_record(util::standard_error, "(A)", {line}); }

// The end of the console input while the entry is asked ends the program: nobody is left to
// answer. Standard error says first why the entry was asked, so that a run without a console
// shows what stopped it: the value that was refused, after its cause where the engine gave one;
// in the first job, the configuration file that gave the entry no value (a record missing,
// damaged, or beyond the end of the file's first block); in a later job, which the file does not
// answer, the question and the job at which the console input ended.
[[noreturn]] void end_of_answers(const KeywordEntry& entry, int status) {
    const std::string keyword(trimmed(entry.keyword));
    const TableState& state = table_state();
    if (!entry.refusal_cause.empty()) write_error_line(entry.refusal_cause);
    if (!entry.refused.empty() || !entry.refusal_cause.empty()) {
        write_error_line("Invalid input parameter " + keyword + " [" + entry.refused + "]");
    } else if (state.values_from_file && state.job > 1) {
        write_error_line("The console input ended at the question for " + keyword + " (job " +
                         std::to_string(state.job) + ")");
    } else if (state.values_from_file && !entry.from_file) {
        write_error_line("No value for " + keyword + " in " + state.path);
    }
    util::stop_on_record_error(util::record_error_text(status));
}

// One console line as a text of `length` characters, and whether the line fits in the
// answer_length characters that an answer can hold (a shorter result is the caller's choice).
struct Answer {
    std::string text;
    bool fits = true;
};

// A line read answers an earlier refusal: a new one is the engine's to make.
Answer read_line_answer(KeywordEntry& entry, std::size_t length) {
    // The whole line is read, and all of it but its trailing blanks counts: cut to an answer's
    // length, a name could name another file, however many blanks stand before what is cut off.
    std::string line;
    if (const int status = util::read_whole_record(util::console_input, line); status != 0) {
        end_of_answers(entry, status);
    }
    entry.refused.clear();
    entry.refusal_cause.clear();
    return {util::fixed_text(line, length), util::file_name(line).size() <= answer_length};
}

// A number answer: only its first characters count, the rest of a longer line is passed over.
std::string read_answer(KeywordEntry& entry, std::size_t length) { return read_line_answer(entry, length).text; }

// A text answer longer than an answer holds is not taken: cut, it could name another file.
void write_answer_too_long() {
    util::write_list(util::console_output, {" Answer longer than " + std::to_string(answer_length) +
                                                " characters: not taken, please repeat"});
}

bool begins_blank(std::string_view answer) { return answer.empty() || answer.front() == ' '; }
bool asks_for_help(std::string_view answer) { return !answer.empty() && answer.front() == '?'; }

// A number typed in free form. Blank lines are passed over, as the list-directed read does; a
// line that gives no finite number yields nullopt.
std::optional<double> read_free_number(KeywordEntry& entry) {
    for (;;) {
        const std::string line = read_answer(entry, answer_length);
        double number = std::numeric_limits<double>::quiet_NaN();
        const int status = util::read_list(line, {&number});
        if (status < 0) continue;
        entry.last_given = std::string(trimmed(line));
        if (status == 0 && std::isfinite(number)) return number;
        entry.refused = entry.last_given;
        return std::nullopt;
    }
}

// The default a number answered at a question without a default leaves behind.
std::string number_default(double number) {
    std::string text(shown_default_length, ' ');
    util::write_record(text, "(BN,E12.4)", {number});
    return text;
}

}  // namespace

std::string dialogue_text(KeywordEntry& entry, int& flag, std::size_t length) {
    if (flag != 0) {
        reject(entry);
        flag = 0;
    }
    for (;;) {
        if (entry.status == EntryStatus::ready) return left_justified(entry.value, length);
        write_prompt(entry);
        const Answer line = read_line_answer(entry, length);
        if (!line.fits) {
            write_answer_too_long();
            continue;
        }
        const std::string& answer = line.text;
        if (asks_for_help(answer)) {
            write_help_block(entry);
            continue;
        }
        const bool remembered = util::lencs(answer) <= longest_remembered_answer;
        if (entry.status == EntryStatus::default_offered) {
            if (begins_blank(answer)) return left_justified(entry.default_text, length);
            if (remembered) entry.set_default(trimmed(answer));
        } else if (remembered) {
            entry.set_default(answer);
            entry.status = EntryStatus::default_offered;
        }
        return answer;
    }
}

double dialogue_number(KeywordEntry& entry, int& flag) {
    if (flag != 0) {
        reject(entry);
        flag = 0;
    }
    if (entry.status == EntryStatus::ready) {
        entry.last_given = std::string(trimmed(entry.value));
        if (const std::optional<double> number = read_number_field(entry.value)) return *number;
        reject(entry);
    }
    while (entry.status == EntryStatus::default_offered) {
        write_prompt(entry);
        const std::string answer = read_answer(entry, answer_length);
        if (asks_for_help(answer)) {
            write_help_block(entry);
            continue;
        }
        const std::string text = begins_blank(answer) ? entry.default_text : answer;
        entry.last_given = std::string(trimmed(text));
        if (const std::optional<double> number = read_number_field(text)) {
            entry.set_default(text);
            return *number;
        }
        reject(entry);
    }
    for (;;) {
        write_prompt(entry);
        if (const std::optional<double> number = read_free_number(entry)) {
            entry.set_default(number_default(*number));
            entry.status = EntryStatus::default_offered;
            return *number;
        }
        write_help_block(entry);
    }
}

}  // namespace vard::detail
