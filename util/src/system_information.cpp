/*
 * Holds one process-wide SystemInformation in a function-local static. fill_system_information
 * sets it to the console channels and fixed values, and pads each name to its field length with
 * fixed_text.
 */
#include "util/system_information.hpp"

#include "util/channels.hpp"
#include "util/text.hpp"

namespace util {

SystemInformation& system_information() {
    static SystemInformation record;
    return record;
}

void fill_system_information() {
    SystemInformation& record = system_information();
    record.input_channel = console_input;
    record.output_channel = console_output;
    record.screenW = 80;
    record.screen_height = 25;
    record.fifth_value = 60;
    record.name_length_limits[0] = 250;
    record.name_length_limits[1] = 250;
    record.operating_system = fixed_text("UNIX", 16);
    record.file_system = fixed_text("UNIX", 16);
    record.processor = fixed_text("x86_64", 16);
    record.title = fixed_text(". TEVRA TOOLS", 256);
}

}  // namespace util
