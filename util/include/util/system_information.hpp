#pragma once

#include <cstdint>
#include <string>

// The process-wide description of the platform: console channels, screen size, name-length
// limits, the names of the operating system, file system and processor (16 characters each)
// and the suite's title (256 characters). Every program here fills it with UNIX values.

namespace util {

struct SystemInformation {
    // sysinf1
    std::int32_t input_channel = 0;
    std::int32_t output_channel = 0;
    std::int32_t screenW = 0;
    std::int32_t screen_height = 0;
    std::int32_t fifth_value = 0;
    std::int32_t further_values[2] = {0, 0};  // never set by the engine builds
    std::int32_t name_length_limits[2] = {0, 0};
    // sysinf2
    std::string operating_system = std::string(16, ' ');
    std::string file_system = std::string(16, ' ');
    std::string processor = std::string(16, ' ');
    // system3
    std::string title = std::string(256, ' ');
};

// The record itself; it lives for the whole process.
SystemInformation& system_information();

// Writes every field but the two further values, the same values at every call.
void fill_system_information();

}  // namespace util
