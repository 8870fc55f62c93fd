/*
 * Fills util's shared system-information record and outplot's separator record from a fixed table
 * keyed by operating-system name. row_of picks the row whose name matches, or the last row for any
 * other name. fill_outplot_system_information copies that row's screen size, name limits and file
 * system into util::system_information(), and its directory, extension and path characters into
 * system_separators(). Both records are static, so code that reads them before this call sees
 * whatever they held earlier.
 */
#include "outplot/prompts.hpp"
#include "util/channels.hpp"
#include "util/text.hpp"

// outplot's system-information record: util's record plus the separator fields, filled by
// the row of the named operating system.

namespace outplot {

namespace {

// One table row: the name it matches, the file-system text, screen width and height, two
// name-length limits, and the separator texts.
struct SystemRow {
    std::string_view operating_system;  // empty: any other
    std::string_view file_system;
    int screen_width;
    int screen_height;
    int name_limits[2];
    std::string_view directory;
    std::string_view extension;  // empty: left as it was
    std::string_view path_characters;
};

// The last row has an empty name and is the fallback for every name not listed above it.
constexpr SystemRow system_rows[] = {
    {"MS_DOS", "FAT32", 80, 25, {12, 8}, "\\", ".", "\\\\"},
    {"OS_2", "FAT", 80, 25, {128, 128}, "\\", ".", "\\\\"},
    {"WIN_NT", "FAT32", 80, 48, {255, 255}, "\\", ".", "\\\\"},
    {"WIN_9X", "FAT32", 80, 48, {125, 125}, "\\", ".", "\\\\"},
    {"UNIX", "UNIX", 128, 50, {255, 255}, "/", ".", "//"},
    {"VMS", "VMS", 80, 25, {127, 127}, "[]<>", ";", "::"},
    {"", "FAT32", 80, 50, {255, 255}, "\\", "", "\\\\"},
};

const SystemRow& row_of(std::string_view operating_system) {
    for (const SystemRow& row : system_rows) {
        if (row.operating_system == operating_system) return row;
    }
    return system_rows[std::size(system_rows) - 1];  // the row of any other system
}

}  // namespace

SystemSeparators& system_separators() {
    // A function-local static: there is one record for the whole program, created on the first
    // call.
    static SystemSeparators separators;
    return separators;
}

void fill_outplot_system_information(std::string_view operating_system) {
    const SystemRow& row = row_of(operating_system);
    util::SystemInformation& record = util::system_information();
    record.input_channel = util::console_input;
    record.output_channel = util::console_output;
    record.screenW = row.screen_width;
    record.screen_height = row.screen_height;
    record.fifth_value = 60;
    record.further_values[0] = 33;
    record.further_values[1] = 34;
    record.name_length_limits[0] = row.name_limits[0];
    record.name_length_limits[1] = row.name_limits[1];
    // Texts are padded or cut to fixed widths: 16 for names, 256 for the title, 4 for separators
    // and 2 for the path characters. For example, the row's "[]<>" fills the whole width of 4.
    record.operating_system = util::fixed_text(operating_system, 16);
    record.file_system = util::fixed_text(row.file_system, 16);
    record.processor = util::fixed_text("x86_64", 16);
    record.title = util::fixed_text(". TEVRA TOOLS", 256);

    SystemSeparators& separators = system_separators();
    separators.directory = util::fixed_text(row.directory, 4);
    // The device separator is ":" for every row.
    separators.device = util::fixed_text(":", 4);
    // An empty extension, as in the fallback row, leaves the previous extension separator in
    // place.
    if (!row.extension.empty()) separators.extension = util::fixed_text(row.extension, 4);
    separators.path_characters = util::fixed_text(row.path_characters, 2);
}

}  // namespace outplot
