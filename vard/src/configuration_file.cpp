#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/plot.hpp"
#include "keyword_table_state.hpp"
#include "util/channels.hpp"
#include "util/record.hpp"
#include "util/text.hpp"
#include "vard/platform/environment.hpp"

// The configuration file vard.cfg: a title line, then blocks of records "KEYWORD [value]",
// each block ended by its NEXTJOB record or by its N-th record. The interactive engine reads the
// first block at its start; every value found there is used without asking.

namespace vard::detail {

namespace {

constexpr std::string_view file_name = "vard.cfg";
// Only the first columns of a line count; the title is shown with its first 77.
constexpr std::size_t record_columns = 57;
constexpr std::size_t title_columns = 77;
// The value's "[" stands in column 9 or later.
constexpr std::size_t first_bracket_index = 8;
// The listing shows each value's first 25 characters.
constexpr std::size_t listed_value_length = 25;
// Room for a directory from the environment: the longest path the system opens.
constexpr std::size_t directory_length = 4096;

std::string environment_value(std::string_view name) {
    std::string value(directory_length, ' ');
    s_getenv(value, name);
    return value;
}

// The installation's documentation folder, where the Windows build keeps its configuration.
std::string configuration_directory() {
    const std::string tevra = environment_value("TEVRA");
    if (util::lencs(tevra) == 0) return "c:\\Tevra\\";
    return std::string(util::significant_part(tevra)) + "\\Doc\\Vard\\";
}

// Where the file is looked for after the current directory: the documentation folder for the
// Windows build, the folder named by VARD on UNIX. The name is appended as it is, so the
// directory text carries its own separator.
std::string fallback_directory(std::string_view system_name) {
    if (system_name.starts_with("IBM")) return configuration_directory();
    if (system_name.starts_with("UNIX")) return environment_value("VARD");
    return {};
}

bool open_file(int channel, std::string_view system_name) {
    TableState& state = table_state();
    if (util::open_channel(channel, std::string(file_name), util::OpenMode::read) == 0) {
        state.channel = channel;
        state.path = std::string(file_name);
        state.file_from_current_directory = true;
        return true;
    }
    const std::string directory(trimmed(fallback_directory(system_name)));
    if (directory.empty()) return false;
    if (util::open_channel(channel, directory + std::string(file_name), util::OpenMode::read) != 0) {
        return false;
    }
    state.channel = channel;
    state.path = directory + std::string(file_name);
    state.file_from_current_directory = false;
    return true;
}

void write_record_error(int record_number) {
    util::write_list(util::console_output,
                     {" Error reading", record_number, "th line of configuration file"});
}

// The end of the file ends the file's part for good; the job loop then asks NEXTJOB.
void end_of_file() {
    table_state().reading_state = -1;
    KeywordEntry& next_job = known_entry("NEXTJOB");
    next_job.status = EntryStatus::default_offered;
    next_job.set_default("No");
}

// Reads and shows the title line; false when the file has nothing more to read.
bool read_title(int channel) {
    std::string title(title_columns, ' ');
    const int status = util::read_record(channel, "(A77)", {&title});
    if (status < 0) {
        end_of_file();
        return false;
    }
    if (status > 0) {
        write_record_error(1);
        return false;
    }
    util::write_list(util::console_output, {});
    util::write_record(util::console_output, "(1X,A77)", {title});
    return true;
}

// The text between the record's first "[" and its first "]", when the "[" stands in column 9
// or later and at least two characters lie between them.
std::optional<std::string_view> bracketed_text(std::string_view record) {
    const std::size_t open = record.find('[');
    const std::size_t close = record.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
    if (open < first_bracket_index || close < open + 3) return std::nullopt;
    return record.substr(open + 1, close - open - 1);
}

// Applies one record of a block; the entry it set, or nullptr when the record is bad. A blank
// value leaves the entry as it was. The value of a bad record of a known keyword is kept as
// the entry's refused value.
const KeywordEntry* take_record(std::string_view record) {
    const int number = itable(record.substr(0, 7));
    if (number == 0) return nullptr;
    KeywordEntry& entry = table_state().entries[static_cast<std::size_t>(number - 1)];
    const std::optional<std::string_view> text = bracketed_text(record);
    if (!text || (entry.type != 'C' && !read_number_field(*text))) {
        entry.refused = std::string(trimmed(text ? *text : record.substr(7)));
        return nullptr;
    }
    if (util::lencs(*text) > 0) {
        entry.set_value(trimmed(*text));
        entry.status = EntryStatus::ready;
        entry.from_file = true;
    }
    return &entry;
}

void read_block(int channel) {
    ++table_state().reading_state;
    const auto last_record = static_cast<int>(keyword_count());
    for (int counter = 1; counter <= last_record; ++counter) {
        std::string record(record_columns, ' ');
        const int status = util::read_record(channel, "(A57)", {&record});
        if (status < 0) {
            end_of_file();
            return;
        }
        const KeywordEntry* entry = status == 0 ? take_record(record) : nullptr;
        if (entry == nullptr) {
            write_record_error(counter);
        } else if (trimmed(entry->keyword) == "NEXTJOB") {
            return;
        }
    }
}

void list_table() {
    const std::vector<KeywordEntry>& entries = table_state().entries;
    for (std::size_t i = 0; i < entries.size(); i += 2) {
        std::vector<util::OutValue> values;
        for (std::size_t j = i; j < std::min(i + 2, entries.size()); ++j) {
            values.emplace_back(std::string_view(entries[j].keyword));
            values.emplace_back(std::string_view(entries[j].value).substr(0, listed_value_length));
        }
        util::write_record(util::console_output, "( 2(1X, A7, 5X, A25) )", values);
    }
}

// A file from the configuration directory may not be the user's own: it may be set aside for
// the dialogue with the built-in defaults.
void offer_dialogue() {
    util::write_record(util::console_output, "(A,$)",
                       {" Type D for dialogue mode, or C to continue  [   C   ] : "});
    std::string choice(1, ' ');
    util::require_record(util::read_record(util::console_input, "(A)", {&choice}));
    util::upcase(std::string(choice), choice);
    if (choice != "D") return;
    table_state().values_from_file = false;
    for (KeywordEntry& entry : table_state().entries) {
        if (entry.status == EntryStatus::ready) entry.status = EntryStatus::default_offered;
        entry.set_value("...");
    }
    table_state().reading_state = -1;
}

}  // namespace

void read_configuration(int channel, std::string_view system_name) {
    TableState& state = table_state();
    if (state.reading_state < 0) return;
    if (state.reading_state == 0) {
        load_builtin_table();
        if (!open_file(channel, system_name)) {
            util::write_list(util::console_output,
                             {" Configuration file not found, dialogue mode assumed "});
            state.reading_state = -1;
            return;
        }
        state.values_from_file = true;
        // A file of the run, which no plot may write.
        graphics::note_run_file(state.path);
        if (!read_title(channel)) return;
    }
    read_block(channel);
    if (state.reading_state == 1) {
        list_table();
        if (!state.file_from_current_directory) offer_dialogue();
    }
}

}  // namespace vard::detail
