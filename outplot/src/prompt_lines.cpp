#include <algorithm>

#include "outplot/prompts.hpp"
#include "util/channel_numbers.hpp"
#include "util/int_to_text.hpp"
#include "util/record.hpp"
#include "util/text.hpp"

// Labelled value lines written on a channel.

namespace outplot {

namespace {

constexpr std::size_t layout_length = 1024;
constexpr int written_limit = 127;  // characters of the line in one record

// Channels that are not positive, and the console channels, mean the record's output channel.
int line_channel(int channel) {
    return channel <= 0 || channel == util::console_input || channel == util::console_output ? util::system_information().output_channel : channel;
}

}  // namespace

void I05WRL(int channel, std::string_view line, int& status) {
    status = 0;
    const int length = std::min(util::r02len(line), written_limit);
    if (length == 0) return;
    std::string record(1, ' ');
    record.append(line.substr(0, static_cast<std::size_t>(length)));
    status = util::write_record(line_channel(channel), "(A)", {std::string_view(record)});
}

void I05SHOWI(int channel, std::string_view label, int value, int value_column, char fill, int& status) {
    status = 0;
    std::string value_text(16, ' ');
    int used = 0;
    int convert_status = 0;
    util::r02i2c1(value, value_text, used, convert_status);
    std::string line(layout_length, ' ');
    int length = 0;
    I05LAYL(label, value_text, "", value_column, 0, fill, line, length);
    I05WRL(channel, length > 0 ? std::string_view(line) : std::string_view(" "), status);
}

}  // namespace outplot
