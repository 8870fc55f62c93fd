#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_table.hpp"

// What the parts of the keyword table share behind the public interface.

namespace vard::detail {

// The table and the configuration file's reading state, kept for the life of the program.
struct TableState {
    std::vector<KeywordEntry> entries;
    // 0 before the first tabini(), -1 in dialogue mode (for good), otherwise the number of
    // blocks read from the configuration file.
    int reading_state = 0;
    // Whether the open configuration file came from the current directory; one found in the
    // configuration directory lets the user choose the dialogue instead.
    bool file_from_current_directory = false;
    // The channel the configuration file is open on; 0 while none is.
    int channel = 0;
    // The name the configuration file was opened under; empty while none was.
    std::string path;
    // Whether the table takes its values from that file: not in dialogue mode.
    bool values_from_file = false;
    // The engine's job, counted from 1: the file answers the first one.
    int job = 1;
};

TableState& table_state();

// Fills the entries from the built-in table of this build.
void load_builtin_table();

// The entry of a keyword, ending the program when the table does not know it.
KeywordEntry& known_entry(std::string_view keyword);

// The interactive build's operations.
std::string dialogue_text(KeywordEntry& entry, int& flag, std::size_t length);
double dialogue_number(KeywordEntry& entry, int& flag);
void read_configuration(int channel, std::string_view system_name);

// The batch build's operations.
std::string batch_text(const KeywordEntry& entry, int flag, std::size_t length);
double batch_number(const KeywordEntry& entry, int flag);

// A number read from the first 12 characters of a text with "(BN,E12.0)"; nullopt when they
// do not convert or give no finite number.
std::optional<double> read_number_field(std::string_view text);

// The text without its leading and trailing blanks.
std::string_view trimmed(std::string_view text);

// The text without its leading blanks, cut or blank-padded to `length`.
std::string left_justified(std::string_view text, std::size_t length);

// The console line " Invalid input parameter  " with the 7-character keyword.
void write_invalid_input(std::string_view keyword);

// The invalid-input line, the entry's last value remembered as refused and its status "U".
void reject(KeywordEntry& entry);

}  // namespace vard::detail
