/*
 * Answers the engine's keyword questions from one process-wide TableState that table_state()
 * creates on first use. A keyword becomes an entry through itable() and known_entry(), which end
 * the program on an unknown one. ctable() and rtable() pass the entry to the batch or dialogue
 * operations, chosen by the build variant. On the interactive path the trimmed answer becomes
 * last_given, which reject() later keeps as refused. tabini() must fill the entries before any
 * lookup can succeed, and reset_keyword_table() closes the file and restores the fresh state.
 */
#include "keyword_table.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine_console.hpp"
#include "keyword_table_state.hpp"
#include "util/build_variant.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "vard/platform/file_identity.hpp"

namespace vard {

namespace {

bool batch_build() { return util::build_variant().batch_keyword_table; }

// A keyword the engine asks for must be in the table: asking for another is a fault of the
// program, which ends it rather than answering with a guess.
[[noreturn]] void end_on_unknown_keyword(std::string_view keyword) {
    // The batch build exits with the failure status but writes nothing.
    if (!batch_build()) detail::write_invalid_input(keyword);
    std::exit(EXIT_FAILURE);
}

}  // namespace

namespace detail {

TableState& table_state() {
    // A function-local static: it is built on the first call and lives until the program ends, so
    // every part of the table shares it.
    static TableState state;
    return state;
}

KeywordEntry& known_entry(std::string_view keyword) {
    const int number = itable(keyword);
    // itable() numbers entries from 1 and returns 0 for none, so number - 1 is the vector index:
    // the keyword in element 0 has number 1.
    if (number == 0) end_on_unknown_keyword(keyword);
    return table_state().entries[static_cast<std::size_t>(number - 1)];
}

std::optional<double> read_number_field(std::string_view text) {
    double number = 0.0;
    // A nonzero read status and a non-finite result, such as an infinity or NaN, both give
    // nullopt.
    if (util::read_record(text, "(BN,E12.0)", {&number}) != 0 || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all-blank text gives an empty view here, before lencs is ever consulted.
    if (first == std::string_view::npos) return {};
    // The cut ends where util::lencs reports the text's end: if it gives 4 for "  AB  ", then
    // first is 2 and the result is substr(2, 2), "AB".
    return text.substr(first, static_cast<std::size_t>(util::lencs(text)) - first);
}

std::string left_justified(std::string_view text, std::size_t length) {
    const std::size_t first = text.find_first_not_of(' ');
    return util::fixed_text(first == std::string_view::npos ? "" : text.substr(first), length);
}

void write_invalid_input(std::string_view keyword) {
    const std::string keyword_text = util::fixed_text(keyword, 7);
    util::write_list(util::console_output, {" Invalid input parameter  ", keyword_text});
}

void reject(KeywordEntry& entry) {
    write_invalid_input(entry.keyword);
    // An empty last_given keeps any earlier refused value, and no_value makes the next question
    // offer no default.
    if (!entry.last_given.empty()) entry.refused = entry.last_given;
    entry.status = EntryStatus::no_value;
}

}  // namespace detail

void KeywordEntry::set_value(std::string_view text) { value = util::fixed_text(text, value_length()); }

void KeywordEntry::set_default(std::string_view text) {
    default_text = util::fixed_text(text, value_length());
}

std::size_t keyword_count() { return batch_build() ? 39 : 40; }

std::size_t value_length() { return batch_build() ? 25 : 255; }

const std::vector<KeywordEntry>& vardcfg() { return detail::table_state().entries; }

KeywordEntry& table_entry(std::string_view keyword) { return detail::known_entry(keyword); }

int itable(std::string_view keyword) {
    const std::vector<KeywordEntry>& entries = detail::table_state().entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Both sides are compared by significant_part, so "RMAX   " matches "RMAX". The scan is
        // linear and the first match wins.
        if (util::significant_part(entries[i].keyword) == util::significant_part(keyword)) return static_cast<int>(i + 1);
    }
    return 0;
}

std::string ctable(std::string_view keyword, int& flag, std::size_t length) {
    KeywordEntry& entry = detail::known_entry(keyword);
    // Batch answers leave last_given unchanged.
    if (batch_build()) return detail::batch_text(entry, flag, length);
    std::string answer = detail::dialogue_text(entry, flag, length);
    entry.last_given = std::string(detail::trimmed(answer));
    return answer;
}

double rtable(std::string_view keyword, int& flag) {
    KeywordEntry& entry = detail::known_entry(keyword);
    if (batch_build()) return detail::batch_number(entry, flag);
    return detail::dialogue_number(entry, flag);
}

void refuse_value(std::string_view keyword) { detail::reject(detail::known_entry(keyword)); }

void explain_refusal(std::string_view keyword, std::string cause) {
    KeywordEntry& entry = detail::known_entry(keyword);
    // The cause is printed before it is moved into the entry, because the move may leave cause
    // empty.
    detail::console_record("(A)", {" " + cause});
    entry.refusal_cause = std::move(cause);
}

void start_next_job() { ++detail::table_state().job; }

bool names_configuration_file(const std::string& name) {
    const std::string& path = detail::table_state().path;
    // An empty path means no file was read, so this returns false without comparing files.
    return !path.empty() && same_file(util::file_name(name), path);
}

void tabini(int channel, std::string_view system_name) {
    // The batch build reloads its built-in table on every call and ignores both arguments.
    if (batch_build()) {
        detail::load_builtin_table();
        return;
    }
    detail::read_configuration(channel, system_name);
}

void reset_keyword_table() {
    detail::TableState& state = detail::table_state();
    // A channel of 0 means no file is open. The assignment that follows also empties the entries
    // and sets job back to 1.
    if (state.channel != 0) util::close_channel(state.channel);
    state = detail::TableState{};
}

KeywordUnanswerable::KeywordUnanswerable(std::string_view keyword)
    : std::runtime_error("The batch keyword table has no usable value for " +
                         std::string(util::significant_part(keyword))) {}

}  // namespace vard
