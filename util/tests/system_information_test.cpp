/*
 * Checks that filling the system information record gives the fixed values expected on a Unix
 * x86_64 build, and that the stop routines print their message to standard error and exit with the
 * expected status.
 */
#include "util/system_information.hpp"

#include <gtest/gtest.h>

#include "util/stop.hpp"

namespace util {
namespace {

TEST(SystemInformation, FillGivesTheUnixRecord) {
    // fill_system_information must run before system_information() is read. The text fields are
    // compared with their blank padding to 16 characters, and the title is checked for its
    // 256-character size and its leading words only.
    fill_system_information();
    const SystemInformation& record = system_information();
    EXPECT_EQ(record.input_channel, 5);
    EXPECT_EQ(record.output_channel, 6);
    EXPECT_EQ(record.screenW, 80);
    EXPECT_EQ(record.screen_height, 25);
    EXPECT_EQ(record.fifth_value, 60);
    EXPECT_EQ(record.further_values[0], 0);
    EXPECT_EQ(record.further_values[1], 0);
    EXPECT_EQ(record.name_length_limits[0], 250);
    EXPECT_EQ(record.name_length_limits[1], 250);
    EXPECT_EQ(record.operating_system, "UNIX            ");
    EXPECT_EQ(record.file_system, "UNIX            ");
    EXPECT_EQ(record.processor, "x86_64          ");
    EXPECT_EQ(record.title.size(), 256u);
    EXPECT_EQ(record.title.substr(0, 14), ". TEVRA TOOLS ");
}

TEST(ProgramStop, EndsWithTheRightStatus) {
    // stop() without a message prints nothing, so the pattern demands an empty standard error.
    // With a message, "STOP " comes before it, which is why a message with a leading blank shows
    // two blanks.
    EXPECT_EXIT(stop(), testing::ExitedWithCode(0), "^$");
    EXPECT_EXIT(stop(" FINISHED"), testing::ExitedWithCode(0), "^STOP  FINISHED\n$");
    EXPECT_EXIT(stop_on_error(" FATAL ERROR"), testing::ExitedWithCode(1), "^STOP  FATAL ERROR\n$");
}

}  // namespace
}  // namespace util
